/*
 * Runs the doorman's store against real git repositories: a check compares new projects with the
 * others, and what it finds can be merged, dismissed or hidden by a decision. DoormanFixture lays
 * out the folder, then hands the doorman a clock, name measures and steering that the tests
 * control. Tests change `now` or the steering rows, await a check, and read the matches, the
 * status line or the saved settings. Folders must lie in place before the store watches them, and
 * a check must end before its matches mean anything.
 */
#include "Tavrin/Doorman/DoormanStore.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/ReadModel/LookAlikes.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "common/Dates.h"
#include "common/Defaults.h"
#include "tests/support/GitRepo.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <future>

using namespace tavrin;
using test::StoreFixture;

namespace {

// Stems as the steering makes them, near enough for these names; no description overlap.
Doorman::Measures plainMeasures()
{
    // "Notes Sync" becomes "notessync" and "notes-next" becomes "notesnext". Both begin with
    // "notes", the stem of "Notes", and since the similarity is a constant 0, names alone decide
    // the matches here.
    return {[](const QString& name) {
                QString stem;
                for (const QChar c : name.toLower())
                    if (c.isLetterOrNumber())
                        stem += c;
                return stem;
            },
            [](const QString&, const QString&) { return 0.0F; }};
}

// The result refers into the store's state, so use it before the cached folders change. An unknown
// name ends the run through qFatal, as there is no row to return.
const FolderCache& row(WibbeltStore& store, const QString& name)
{
    for (const FolderCache& cached : store.state().cachedFolders)
        if (cached.displayName == name)
            return cached;
    qFatal("no such project");
}

// What the doorman reads and writes through its peers. The peer functions look in here at each
// call, so a row added after the doorman is attached counts without further steps. `merges`
// records what chooseMerge was given, in order.
struct Steering {
    std::vector<DoormanPeers::SteeringRow> rows;
    std::vector<std::pair<QUuid, QString>> merges;
};

// A store on real repositories: "Notes" (a year old) and "Notes Sync" (begun now). A project is
// new by its folder's birth, which only the kernel stamps: the doorman's clock stands a minute
// after the birth of "Notes Sync", and its first commit is dated then.
struct DoormanFixture {
    StoreFixture fixture;
    // Shared with the peer functions, which hold copies of the pointer. Members are destroyed in
    // reverse order, so this one goes before `fixture` and its store; the copies keep the steering
    // alive until the functions go too.
    std::shared_ptr<Steering> steering = std::make_shared<Steering>();
    DoormanStore* doorman = nullptr;
    QDateTime now;

    explicit DoormanFixture(std::function<void(const QString& folder)> layOut = {})
    {
        const QString folder = fixture.repositories(QStringLiteral("w"), {QStringLiteral("Notes")});
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Notes Sync")));
        const QDateTime born = QFileInfo(folder + QStringLiteral("/Notes Sync")).birthTime().toUTC();
        QVERIFY(born.isValid());
        now = born.addSecs(60);
        // The commit carries the folder's birth time, so both dates agree: by the doorman's clock
        // the project is 60 seconds old, whichever of them is used.
        test::GitRepo(folder + QStringLiteral("/Notes Sync"))
            .commit(QStringLiteral("a.txt"), "a", QStringLiteral("start"), dates::toIso8601(born));
        // Extra repositories and record files have to be there before the watch below, so that the
        // store meets them when it first reads the folder.
        if (layOut)
            layOut(folder);
        fixture.watch(folder);
        DoormanPeers peers;
        // Read at each call, so a test moves the doorman's time by assigning to `now`.
        peers.now = [this] { return now; };
        peers.measures = plainMeasures();
        peers.steeringRows = [s = steering] { return s->rows; };
        peers.chooseMerge = [s = steering](QUuid id, QString into) -> QCoro::Task<> {
            s->merges.emplace_back(id, into);
            co_return;
        };
        doorman = &fixture.store().attach<DoormanStore>(peers);
    }
    Q_DISABLE_COPY_MOVE(DoormanFixture) // the doorman's clock reads `now` through this
    WibbeltStore& store() { return fixture.store(); }
};

} // namespace

class DoormanStoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The stem "notes" begins "notessync", which is enough for a match without any likeness in the
    // descriptions. The check is not forced, yet it runs, because none has gone before it.
    void newProjectResemblingAnOlderOne()
    {
        DoormanFixture f;
        f.fixture.await(f.doorman->lookAlikes().check(false));
        QCOMPARE(f.doorman->lookAlikes().matches().size(), 1U);
        const Doorman::Match match = f.doorman->lookAlikes().matches().front();
        QCOMPARE(match.newName, QStringLiteral("Notes Sync"));
        QCOMPARE(match.otherName, QStringLiteral("Notes"));
        QCOMPARE(match.reason, QStringLiteral("almost the same name"));
        QVERIFY(f.doorman->lookAlikes().checkedAt());
        QVERIFY(!f.doorman->lookAlikes().checking());
        QCOMPARE(f.doorman->lookAlikes().doormanMatch(match.newPath), match);
    }

    // The reader gets at the matches through the store alone, by the LookAlikes interface, and is
    // told of changes without knowing the doorman.
    void readersFindTheOpenMatchesInTheReadModel()
    {
        DoormanFixture f;
        const LookAlikes* matches = ProjectReadModel::find<LookAlikes>(f.store());
        QVERIFY(matches);
        QObject reader;
        int changes = 0;
        matches->watchMatches(&reader, [&changes] { ++changes; });
        f.fixture.await(f.doorman->lookAlikes().check(true));
        QCOMPARE(changes, 2); // the check begins, and ends with what it found
        QCOMPARE(matches->doormanOpen().size(), 1U);
        const Doorman::Match match = matches->doormanOpen().front();
        QCOMPARE(match.newName, QStringLiteral("Notes Sync"));
        // No second check runs here. The open matches are held against the steering rows when they
        // are read, so the decision hides the match at once.
        f.steering->rows.push_back({match.newId, match.newPath, PortfolioDecision::Verdict::Park, true});
        QVERIFY(matches->doormanOpen().empty()); // decided since
    }

    // The doorman is built by hand instead of attached, so the test owns it and can destroy it
    // while the store lives on. The lookup must then give null, or readers would be handed a
    // pointer to a destroyed object.
    void theMatchesLeaveTheReadModelWithTheDoorman()
    {
        StoreFixture fixture;
        auto doorman = std::make_unique<DoormanStore>(fixture.store(), DoormanPeers{});
        QCOMPARE(ProjectReadModel::find<LookAlikes>(fixture.store()),
                 static_cast<const LookAlikes*>(&doorman->lookAlikes()));
        doorman.reset();
        QVERIFY(!ProjectReadModel::find<LookAlikes>(fixture.store()));
    }

    void checksAtMostHourlyUnlessForced()
    {
        DoormanFixture f;
        f.fixture.await(f.doorman->lookAlikes().check(false));
        QCOMPARE(f.doorman->lookAlikes().matches().size(), 1U);
        // The user dismisses it without the store knowing: a check would now find nothing.
        f.store().changeConfig(
            [&](WibbeltConfig& c) { c.doormanDismissed.append(row(f.store(), QStringLiteral("Notes Sync")).path); });
        // 59 minutes after the first check the hour is not over, so the unforced check leaves the
        // old match standing although a run would drop it. The forced one ignores the hour and
        // finds nothing.
        f.now = f.now.addSecs(59 * 60);
        f.fixture.await(f.doorman->lookAlikes().check(false));
        QCOMPARE(f.doorman->lookAlikes().matches().size(), 1U);
        f.fixture.await(f.doorman->lookAlikes().check(true));
        QCOMPARE(f.doorman->lookAlikes().matches().size(), 0U);
    }

    // The "change" text works as a small command: its first word picks what the test does, its end
    // names the project. The fixture by itself gives one match, so 0 means that the change took it
    // away.
    void whoIsNewAndWhoMayBeNamed_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("matches");
        QTest::newRow("retired older project") << QStringLiteral("retire Notes") << 0;
        QTest::newRow("older project decided stop") << QStringLiteral("stop Notes") << 0;
        QTest::newRow("new project already decided") << QStringLiteral("decide Notes Sync") << 0;
        QTest::newRow("expired park counts as undecided") << QStringLiteral("expired park Notes Sync") << 1;
    }
    void whoIsNewAndWhoMayBeNamed()
    {
        QFETCH(QString, change);
        QFETCH(int, matches);
        // The retired mark lies in the project's own record file and so must be written before the
        // store reads the folder. The other changes are steering rows, added later.
        DoormanFixture f([&](const QString& folder) {
            if (change == QStringLiteral("retire Notes")) {
                WibbeltData record;
                record.wibbeltVersion = 1;
                record.projectPath = folder + QStringLiteral("/Notes");
                record.retired = true;
                test::writeFile(record.projectPath + QStringLiteral("/.wibbelt"),
                                QJsonDocument(record.toJson()).toJson());
            }
        });
        // section() returns everything from the given field to the end, so names with a space stay
        // whole: "decide Notes Sync" from field 1 and "expired park Notes Sync" from field 2 both
        // give "Notes Sync".
        const QString target = change.section(u' ', change.startsWith(QStringLiteral("expired")) ? 2 : 1);
        const FolderCache& project = row(f.store(), target);
        // The last value of a row tells whether its verdict still holds. The expired park passes
        // false, and the new project is matched as if nobody had decided. "retire" adds no row,
        // its mark being on disk already.
        if (change.startsWith(QStringLiteral("stop")))
            f.steering->rows.push_back({project.id, project.path, PortfolioDecision::Verdict::Stopp, true});
        else if (change.startsWith(QStringLiteral("decide")))
            f.steering->rows.push_back({project.id, project.path, PortfolioDecision::Verdict::Weiter, true});
        else if (change.startsWith(QStringLiteral("expired")))
            f.steering->rows.push_back({project.id, project.path, PortfolioDecision::Verdict::Park, false});
        f.fixture.await(f.doorman->lookAlikes().check(true));
        QCOMPARE(int(f.doorman->lookAlikes().matches().size()), matches);
    }

    void freshRepositoryWithoutCommitsIsNewButAnOldCloneIsNot()
    {
        // All these folders were born just now, so the first commit makes the difference.
        // "notes-next" has none and is judged by its folder's birth; the commit of 2024 makes
        // "Notes Archive" old in spite of its fresh folder.
        DoormanFixture f([](const QString& folder) {
            test::GitRepo(folder + QStringLiteral("/notes-next")); // no commit yet
            test::GitRepo(folder + QStringLiteral("/Notes Archive"))
                .commit(QStringLiteral("a"), "a", QStringLiteral("old"), QStringLiteral("2024-06-01T10:00:00Z"));
        });
        f.fixture.await(f.doorman->lookAlikes().check(true));
        QStringList fresh;
        for (const Doorman::Match& match : f.doorman->lookAlikes().matches())
            fresh.append(match.newName);
        // The test asks which projects are new, not in what order they come. Capitals sort first,
        // so "Notes Sync" stands before "notes-next".
        fresh.sort();
        QCOMPARE(fresh, (QStringList{QStringLiteral("Notes Sync"), QStringLiteral("notes-next")}));
    }

    // A repository git cannot run in (more filter drivers than the listing takes) has no first
    // commit to tell: it is no new project by its folder's birth, and the status line says why.
    void gitThatCannotRunMakesNoNewProject_data()
    {
        // In the test above an empty "notes-next" counts as new, because git answered that it has
        // no commits. Here git gives no answer at all, which must not be taken for the same thing;
        // otherwise the old clone would pass as new too.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("firstCommit");
        QTest::newRow("an old clone") << QStringLiteral("Notes Archive") << QStringLiteral("2024-06-01T10:00:00Z");
        QTest::newRow("a fresh repository without commits") << QStringLiteral("notes-next") << QString();
    }
    void gitThatCannotRunMakesNoNewProject()
    {
        QFETCH(QString, name);
        QFETCH(QString, firstCommit);
        QString path;
        // `path` is filled in here and needed again after the check, when the status line must
        // name this repository.
        DoormanFixture f([&](const QString& folder) {
            path = folder + u'/' + name;
            test::GitRepo repo(path);
            if (!firstCommit.isEmpty())
                repo.commit(QStringLiteral("a"), "a", QStringLiteral("old"), firstCommit);
            test::HostileRepos::overfillDriverListing(path);
        });
        f.fixture.await(f.doorman->lookAlikes().check(true));
        QStringList fresh;
        for (const Doorman::Match& match : f.doorman->lookAlikes().matches())
            fresh.append(match.newName);
        QCOMPARE(fresh, QStringList{QStringLiteral("Notes Sync")});
        const QString status = f.store().state().statusLine();
        QVERIFY2(status.startsWith(QStringLiteral("⚠️ git could not run in ") + path + QStringLiteral(" (")),
                 qPrintable(status));
    }

    void mergeRecordsTheDecisionOnlyForAKnownRow()
    {
        DoormanFixture f;
        f.fixture.await(f.doorman->lookAlikes().check(true));
        // A copy, because a merge that succeeds removes the match from the list it came from.
        const Doorman::Match match = f.doorman->lookAlikes().matches().front();
        f.fixture.await(f.doorman->lookAlikes().doormanMerge(match));
        // Without a steering row there is nothing to record the decision on: the match stays, so
        // the merge can be tried again after a scan.
        QCOMPARE(f.store().state().statusLine(),
                 QStringLiteral("⚠️ Notes Sync is not read in yet — scan first, then merge"));
        QCOMPARE(f.doorman->lookAlikes().matches().size(), 1U);
        QVERIFY(f.steering->merges.empty());

        // A row without a verdict is enough. The project has to be known to the steering, not
        // decided.
        f.steering->rows.push_back({match.newId, match.newPath, std::nullopt, false});
        f.fixture.await(f.doorman->lookAlikes().doormanMerge(match));
        QCOMPARE(f.steering->merges, (std::vector<std::pair<QUuid, QString>>{{match.newId, QStringLiteral("Notes")}}));
        QCOMPARE(f.store().state().statusLine(), QStringLiteral("Notes Sync → merge into Notes"));
        QVERIFY(f.doorman->lookAlikes().matches().empty());
        QVERIFY(!f.doorman->lookAlikes().doormanMatch(match.newPath));
    }

    // "Stands Alone" while the settings cannot be written: nothing is taken as saved.
    void aDismissThatIsNotSavedKeepsTheMatch()
    {
        DoormanFixture f;
        f.fixture.await(f.doorman->lookAlikes().check(true));
        const Doorman::Match match = f.doorman->lookAlikes().matches().front();
        const QString settings = Defaults::standard().filePath();
        QFile::remove(settings);
        QVERIFY(QDir().mkpath(settings)); // a folder where the file should go: the write fails
        // Clears the folder away even when a failing QVERIFY returns early; left there, it would
        // keep later tests from saving settings.
        const auto restore = qScopeGuard([&] { QDir(settings).removeRecursively(); });
        f.doorman->lookAlikes().doormanDismiss(match);
        QVERIFY2(f.store().state().statusLine().startsWith(QStringLiteral("⚠️ Settings not saved")),
                 qPrintable(f.store().state().statusLine()));
        // Neither the list nor the settings in memory may run ahead of the file, or the match
        // would be gone from view with nothing saved to account for it.
        QVERIFY(f.doorman->lookAlikes().doormanMatch(match.newPath));
        QVERIFY(!f.store().state().config.doormanDismissed.contains(match.newPath));

        QVERIFY(QDir(settings).removeRecursively());
        f.doorman->lookAlikes().doormanDismiss(match);
        QVERIFY(!f.doorman->lookAlikes().doormanMatch(match.newPath));
        // load() reads the settings afresh, so this shows the write itself and not just the state
        // in memory.
        QVERIFY(WibbeltConfig::load().doormanDismissed.contains(match.newPath));
    }

    void openMatchesHideDecidedProjects()
    {
        DoormanFixture f;
        f.fixture.await(f.doorman->lookAlikes().check(true));
        const Doorman::Match match = f.doorman->lookAlikes().matches().front();
        f.steering->rows.push_back({match.newId, match.newPath, PortfolioDecision::Verdict::Park, true});
        QVERIFY(f.doorman->lookAlikes().doormanOpen().empty());
        QVERIFY(!f.doorman->lookAlikes().doormanMatch(match.newPath));
        // matches() still holds what the last check found, including a project decided since;
        // doormanOpen() and doormanMatch() leave that one out.
        QCOMPARE(f.doorman->lookAlikes().matches().size(), 1U);
    }

    void standsAloneIsRememberedAndSaved()
    {
        DoormanFixture f;
        f.fixture.await(f.doorman->lookAlikes().check(true));
        const Doorman::Match match = f.doorman->lookAlikes().matches().front();
        f.doorman->lookAlikes().doormanDismiss(match);
        // Dismissing the same match again must not add its path a second time.
        f.doorman->lookAlikes().doormanDismiss(match);
        QCOMPARE(f.store().state().config.doormanDismissed, QStringList{match.newPath});
        QCOMPARE(WibbeltConfig::load().doormanDismissed, QStringList{match.newPath});
        QVERIFY(f.doorman->lookAlikes().matches().empty());
        // The project is still new and its name still resembles "Notes"; the remembered path alone
        // keeps it out of this check.
        f.fixture.await(f.doorman->lookAlikes().check(true));
        QVERIFY(f.doorman->lookAlikes().matches().empty());
    }

    void eachAreaTellsOnlyItsOwnChanges()
    {
        DoormanFixture f;
        // The test creates no such folder, so refreshSessions() finds no sessions there and has no
        // change to tell.
        f.doorman->peers().codexSessionsRoot = f.fixture.root() + QStringLiteral("/no-sessions");
        QSignalSpy matches(&f.doorman->lookAlikes(), &LookAlikeCheck::matchesChanged);
        QSignalSpy sessions(f.doorman, &DoormanStore::sessionsChanged);
        QSignalSpy fleet(f.doorman, &DoormanStore::fleetChanged);
        QSignalSpy running(f.doorman, &DoormanStore::runningChanged);
        QSignalSpy evening(f.doorman, &DoormanStore::eveningChanged);
        f.fixture.await(f.doorman->lookAlikes().check(true));
        QCOMPARE(matches.count(), 2); // the check begins, and ends with what it found
        const Doorman::Match match = f.doorman->lookAlikes().matches().front();
        f.doorman->lookAlikes().doormanDismiss(match);
        f.doorman->lookAlikes().doormanDismiss(match); // nothing left to take away
        // Two signals from the check and one from the first dismissal; the second dismissal
        // changed nothing and so told nothing.
        QCOMPARE(matches.count(), 3);
        f.doorman->setEveningRequested(true);
        f.doorman->setEveningRequested(true);
        QCOMPARE(evening.count(), 1);
        f.fixture.await(f.doorman->refreshSessions()); // no agent at work, as before
        QCOMPARE(sessions.count(), 0);
        QCOMPARE(fleet.count(), 0);
        QCOMPARE(running.count(), 0);
        QCOMPARE(matches.count(), 3);
    }

    void secondCheckWhileOneRunsChangesNothing()
    {
        DoormanFixture f;
        // The similarity function waits for this promise and so holds the first check open midway.
        // That works because the check measures on another thread: called on this one, it would
        // block before set_value() is reached.
        std::promise<void> release;
        // Shared, because the measure is stored as a copyable function and a plain std::future
        // cannot be copied.
        std::shared_future<void> released = release.get_future().share();
        f.doorman->peers().measures.tokenSimilarity = [released](const QString&, const QString&) {
            released.wait();
            return 0.0F;
        };
        // Not awaited yet. The task runs up to its first wait and then hands control back, with
        // checking() already true.
        QCoro::Task<> first = f.doorman->lookAlikes().check(true);
        QVERIFY(f.doorman->lookAlikes().checking());
        f.fixture.await(f.doorman->lookAlikes().check(true)); // returns at once
        QVERIFY(f.doorman->lookAlikes().checking());
        // The time of the check is set when it ends, not when it begins.
        QVERIFY(!f.doorman->lookAlikes().checkedAt());
        release.set_value();
        f.fixture.await(std::move(first));
        QCOMPARE(f.doorman->lookAlikes().matches().size(), 1U);
    }
};

TAVRIN_TEST(DoormanStoreTest)
#include "DoormanStoreTest.moc"
