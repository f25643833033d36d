/*
 * Runs the lifecycle actions against generated git repositories in a temporary store, with the gh
 * command and the Docker engine replaced by scripted fakes. A typical test scripts the gh answers
 * first, then builds the store, awaits an action and compares what it left behind: the status
 * line, the record file, the folders on disk and the gh calls made. The expected status text often
 * doubles as the source of the other expectations, so rewording a status can also change how many
 * gh calls a row expects. Destructive actions are tested from both sides, what must go and what
 * must stay. The last group destroys a slice in the middle of its work and watches the shared
 * thread pool become idle.
 */
#include "tests/support/store/StatusLog.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Lifecycle/CleanupStore.h"
#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "Tavrin/Lifecycle/GitHubInventory.h"
#include "Tavrin/Lifecycle/LifecycleDoor.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/OwnForkCheck.h"
#include "Tavrin/Lifecycle/TrashStore.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/ReadModel/LifecycleFacts.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/StoreLog.h"
#include "common/IoThreadPool.h"
#include "tests/support/FakeDockerEngine.h"
#include "tests/support/FakeGh.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

// Handed over after the exit code in the answer to "auth status". It lists delete_repo among the
// token's scopes, so the deletion tests run as an account that holds it.
const QString signedIn = QStringLiteral("  ✓ Token scopes: repo, delete_repo\n");

// A store with the lifecycle slice over repositories p00, p01 … in one watch folder; the user
// is "me" with the organisation "acme".
struct Fixture {
    // Takes one entry per repository; an empty string makes a repository without a remote, and an
    // empty list a store without projects. The user and organisation are configured before the
    // lifecycle slice is attached, so it starts with them in place.
    explicit Fixture(const QStringList& remotes)
    {
        store().changeConfig([](WibbeltConfig& config) {
            config.githubUsername = QStringLiteral("me");
            config.githubOrgs = {QStringLiteral("acme")};
        });
        watchFolder = stores.repositories(QStringLiteral("watch"), test::projectNames(int(remotes.size())));
        // The index is padded to two digits, so entry 0 goes to p00 and entry 12 would go to p12.
        // These names have to match the folders that projectNames() led to above, because
        // existing() opens a repository rather than making one.
        for (qsizetype i = 0; i < remotes.size(); ++i)
            if (!remotes[i].isEmpty())
                test::GitRepo::existing(watchFolder + QStringLiteral("/p%1").arg(i, 2, 10, QLatin1Char('0')))
                    .git({QStringLiteral("remote"), QStringLiteral("add"), QStringLiteral("origin"), remotes[i]});
        // Watching comes after the remotes are added, so the scan below finds each origin already
        // set. The cache is refreshed after the scan for the same reason: it then reads records
        // that hold the git facts.
        stores.watch(watchFolder);
        // The git facts (with the GitHub remote) go into each record, as a git scan puts them.
        for (const auto& project : store().state().discoveredProjects)
            store().scanner()->scan(project);
        stores.await(store().cache().refreshCache());
        lifecycle = &store().attach<LifecycleStore>();
    }

    WibbeltStore& store() { return stores.store(); }
    // Returns a value, so a test can keep the project while an action changes the list. The index
    // counts the projects discovered now: after an archive or a delete the list is shorter, and
    // at() throws for an index past its end. Tests therefore take the id or path before the
    // action.
    WibbeltStore::DiscoveredProject project(qsizetype index)
    {
        return stores.store().state().discoveredProjects.at(std::size_t(index));
    }
    QString path(const QString& name) const { return watchFolder + QLatin1Char('/') + name; }
    std::optional<WibbeltData> record(const QString& name) const { return StoreFixture::record(path(name)); }
    void await(QCoro::Task<> task) { stores.await(std::move(task)); }
    QString status() { return store().state().statusLine(); }

    // Declared first and so destroyed last: the store outlives the other members. The lifecycle
    // pointer is borrowed from attach() and is not deleted here.
    StoreFixture stores;
    QString watchFolder;
    LifecycleStore* lifecycle = nullptr;
};

// Builds one repository as a single line of JSON, in the shape a listing or an open-work query
// returns. Compact output matters, since a listing of several repositories is these lines joined
// by line breaks. For "me/p02" with 1 pull request the name is "p02", the total is 1 and there is
// one node with an author; issues stay at zero.
QByteArray node(const QString& slug, bool fork, int pullRequests = 0)
{
    QJsonArray prs;
    for (int i = 0; i < pullRequests; ++i)
        prs.append(QJsonObject{{"author", QJsonObject{{"__typename", "User"}, {"login", "x"}}}});
    return QJsonDocument(QJsonObject{{"name", slug.section('/', 1)},
                                     {"nameWithOwner", slug},
                                     {"url", QString("https://github.com/" + slug)},
                                     {"isFork", fork},
                                     {"pullRequests", QJsonObject{{"totalCount", pullRequests}, {"nodes", prs}}},
                                     {"issues", QJsonObject{{"totalCount", 0}, {"nodes", QJsonArray{}}}}})
        .toJson(QJsonDocument::Compact);
}

// Taken from the production code rather than spelled out, so an exact-match rule in the fake keeps
// matching when the arguments change.
QStringList inventoryListing(const QString& owner)
{
    return GitHubInventory::listingArguments(owner);
}

// GitHub's facts of one repository (fork, owner, upstream, branches), asked before anything
// is archived or deleted there.
QStringList factsQuery(const QString& slug)
{
    return {"api", QString("repos/" + slug), "--jq", OwnForkCheck::factsFilter()};
}

// The fields are separated by tabs in the order fork, owner, upstream and two branches. An own
// repository has no upstream, so its third and fifth fields are empty, but their tabs must stay or
// the later fields would shift.
const QString ownFacts = QStringLiteral("false\tme\t\tmain\t\n");
const QString forkFacts = QStringLiteral("true\tme\tup/p00\tmain\tmain\n");

// The start of the query for one repository's open work: "me/p00" becomes owner=me and name=p00.
// Use it with answerPrefix or callsStartingWith, which leave open what arguments follow.
QStringList openWorkQuery(const QString& slug)
{
    return {"api", "graphql",
            "-f",  QString("owner=" + slug.section('/', 0, 0)),
            "-f",  QString("name=" + slug.section('/', 1))};
}

} // namespace

// Actions on one project at a time: description, frozen and retired flags, archive, delete and
// clearing up. Qt calls a test function once per data row, and each call builds a new Fixture, so
// rows share no store. The Trash folder lies outside the Fixture, which is why the delete tests
// empty it themselves.
class LifecycleStoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An id the store doesn't hold must end each action silently. The status is compared with the
    // one from before, so even a warning would fail the test, and the empty call list shows that
    // gh was not asked either.
    void unknownProjectDoesNothing()
    {
        test::FakeGh gh;
        Fixture fixture({"git@github.com:me/p00.git"});
        const QString before = fixture.status();
        const QUuid unknown = QUuid::createUuid();
        fixture.await(fixture.lifecycle->setOwnerIntent(unknown, "text"));
        fixture.await(fixture.lifecycle->toggleFrozen(unknown));
        fixture.await(fixture.lifecycle->archiveProject(unknown));
        fixture.await(fixture.lifecycle->deleteProject(DeletePlan{unknown}));
        QCOMPARE(fixture.status(), before);
        QVERIFY(gh.calls().isEmpty());
        QVERIFY(QFileInfo::exists(fixture.path("p00")));
    }

    void ownerIntentIsReportedAfterTheWrite_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("breakRecord");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("stored"); // empty: none
        // The blanks around the text are dropped before it is stored: "  A tool for me \n" becomes
        // "A tool for me". In the next row nothing is left after that, and an empty description
        // counts as removing it.
        QTest::newRow("saved") << "  A tool for me \n"
                               << false << "p00: your description saved — applies from the next analysis"
                               << "A tool for me";
        QTest::newRow("only blanks remove it") << " \n\t" << false << "p00: your description removed"
                                               << "";
        QTest::newRow("write fails")
            << "A tool" << true
            << "⚠️ p00: your description not saved (ROOT/p00/.wibbelt is not read: it is a folder)"
            << "";
    }
    void ownerIntentIsReportedAfterTheWrite()
    {
        QFETCH(QString, text);
        QFETCH(bool, breakRecord);
        QFETCH(QString, status);
        QFETCH(QString, stored);
        Fixture fixture({""});
        if (breakRecord) { // a folder where the record file belongs: no write can succeed
            QFile::remove(fixture.path("p00/.wibbelt"));
            QDir().mkpath(fixture.path("p00/.wibbelt/x"));
        }
        test::StatusLog statuses(fixture.store());
        fixture.await(fixture.lifecycle->setOwnerIntent(fixture.project(0).id, text));
        // The data rows can't know the temporary folder, so they write ROOT/ for it. path("") is
        // the watch folder with its closing slash, which turns ROOT/p00/.wibbelt into the full
        // path. Comparing the whole list also proves that exactly one line was reported, after the
        // outcome was known.
        QCOMPARE(statuses.lines(), QStringList{QString(status).replace(QStringLiteral("ROOT/"), fixture.path(""))});
        // Where the record path was turned into a folder there is no description to read back, so
        // the stored text is compared only in the other rows.
        if (!breakRecord) {
            const auto intent = fixture.record("p00")->ownerIntent;
            QCOMPARE(intent ? intent->text : QString(), stored);
        }
    }

    void frozenAndRetiredToggles()
    {
        Fixture fixture({""});
        const QUuid id = fixture.project(0).id;
        fixture.await(fixture.lifecycle->toggleFrozen(id));
        QCOMPARE(fixture.status(), QString("🧊 p00 frozen"));
        QCOMPARE(fixture.record("p00")->frozen, true);
        fixture.await(fixture.lifecycle->toggleFrozen(id));
        QCOMPARE(fixture.status(), QString("🧊→💧 p00 unfrozen"));
        // A flag that is off may be stored as false or not at all, and value_or(false) accepts
        // both. The checks for true compare the optional itself, so there the flag must really be
        // present.
        QCOMPARE(fixture.record("p00")->frozen.value_or(false), false);

        fixture.await(fixture.lifecycle->toggleRetired(id));
        QCOMPARE(fixture.record("p00")->retired, true);
        PortfolioDecision decision;
        decision.verdict = PortfolioDecision::Verdict::Stopp;
        decision.decidedAt = "2026-01-02T03:04:05Z";
        // The decision is written through the scanner, past the lifecycle slice. refreshOne then
        // brings the store's cache up to date, so the toggle below works on the record as it now
        // is.
        fixture.store().scanner()->setDecision(fixture.project(0), decision, true);
        fixture.await(fixture.store().cache().refreshOne(fixture.project(0)));
        // Without steering, reactivating drops the decision with the flag.
        fixture.await(fixture.lifecycle->toggleRetired(id));
        QCOMPARE(fixture.record("p00")->retired.value_or(false), false);
        QVERIFY(!fixture.record("p00")->decision);
    }

    // With steering (its decisions handed over as the application hands them), reactivating a
    // decided project records "Continue" over the decision, and its Undo brings back the
    // decision and the retired flag.
    void reactivatingADecidedProjectCanBeUndone()
    {
        Fixture fixture({""});
        SteeringStore& steering = fixture.store().attach<SteeringStore>();
        // The lifecycle slice records a decision through this function. The test above leaves it
        // unset, and there reactivating simply drops the decision. The lambda holds the steering
        // slice by reference, so it may be called only while that slice is attached to the store.
        fixture.lifecycle->decisionOrders().decide = [&steering](QUuid id, PortfolioDecision::Verdict verdict,
                                                                 QString reason) -> std::optional<QCoro::Task<>> {
            return steering.decisions().decide(id, verdict, std::nullopt, std::move(reason),
                                               PortfolioDecision::Source::User);
        };
        const QUuid id = fixture.project(0).id;
        PortfolioDecision stop;
        stop.verdict = PortfolioDecision::Verdict::Stopp;
        stop.decidedAt = "2026-01-02T03:04:05Z";
        // This leaves the project retired as well as decided: no toggle comes before it, yet the
        // toggle below reactivates the project and the undo ends with the retired flag set.
        fixture.store().scanner()->setDecision(fixture.project(0), stop, true);
        fixture.await(fixture.store().cache().refreshOne(fixture.project(0)));

        fixture.await(fixture.lifecycle->toggleRetired(id));
        QCOMPARE(fixture.record("p00")->retired.value_or(false), false);
        QVERIFY(fixture.record("p00")->decision);
        QCOMPARE(fixture.record("p00")->decision->verdict, PortfolioDecision::Verdict::Weiter);

        fixture.await(steering.decisions().undoDecisionTask(id));
        QCOMPARE(fixture.record("p00")->retired.value_or(false), true);
        QVERIFY(fixture.record("p00")->decision);
        QCOMPARE(fixture.record("p00")->decision->verdict, PortfolioDecision::Verdict::Stopp);
    }

    // Retiring goes one way. A second toggleRetired() would clear the flag again, so a button
    // pressed twice needs this method, which leaves a retired project retired.
    void retireNeverReactivates()
    {
        Fixture fixture({""});
        const QUuid id = fixture.project(0).id;
        fixture.await(fixture.lifecycle->retire(id));
        QCOMPARE(fixture.record("p00")->retired, true);
        fixture.await(fixture.lifecycle->retire(id)); // a second press changes nothing
        QCOMPARE(fixture.record("p00")->retired, true);
    }

    void archiveMovesAndArchivesOnlyOwnRepositories_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("listedAsFork");
        QTest::addColumn<QString>("facts"); // what GitHub says of the repository now; empty: no answer
        QTest::addColumn<QString>("githubText");
        QTest::newRow("own repository") << "git@github.com:me/p00.git" << false << ownFacts
                                        << " · GitHub repo me/p00 archived";
        // The configured organisation is "acme" and the remote says "ACME": ownership ignores the
        // case, while the status keeps the spelling of the remote.
        QTest::newRow("organisation repository") << "https://github.com/ACME/p00" << false << "false\tACME\t\tmain\t\n"
                                                 << " · GitHub repo ACME/p00 archived";
        // The folder is archived in this row too, with no word about GitHub, because a repository
        // of another owner was never a candidate. Compare the row where GitHub doesn't answer:
        // there the repository looks like the user's, so leaving it alone is worth a warning.
        QTest::newRow("someone else's") << "https://github.com/other/p00" << false << ""
                                        << "";
        QTest::newRow("own fork in the inventory") << "https://github.com/me/p00" << true << forkFacts << "";
        QTest::newRow("own fork the inventory doesn't know") << "https://github.com/me/p00" << false << forkFacts << "";
        QTest::newRow("GitHub doesn't answer")
            << "https://github.com/me/p00" << false << ""
            << " · ⚠️ GitHub repo me/p00 left alone: GitHub didn’t confirm it is yours and no fork";
        QTest::newRow("no GitHub remote") << "https://example.com/me/p00" << false << ""
                                          << "";
    }
    void archiveMovesAndArchivesOnlyOwnRepositories()
    {
        QFETCH(QString, remote);
        QFETCH(bool, listedAsFork);
        QFETCH(QString, facts);
        QFETCH(QString, githubText);
        test::FakeGh gh;
        gh.answerPrefix({"repo", "archive"}, "");
        gh.answer(inventoryListing("me"), QString::fromUtf8(node("me/p00", listedAsFork)));
        gh.answer(inventoryListing("acme"), "");
        // Only a GitHub remote yields a slug, so the example.com row gets no rule. Rows with empty
        // facts get none either, and that is how "no answer" is played: the facts query finds no
        // matching rule.
        if (const auto slug = RepoOwnership::repoSlug(remote); slug && !facts.isEmpty())
            gh.answer(factsQuery(*slug), facts);
        Fixture fixture({remote});
        if (listedAsFork) // the fork flag comes from the inventory
            fixture.await(fixture.lifecycle->refreshGitHubInventory(true));
        const QUuid id = fixture.project(0).id;
        fixture.await(fixture.lifecycle->archiveProject(id));
        // The archive folder lies inside the watch folder, next to the projects.
        const QString target = fixture.path("_Archive/p00");
        QCOMPARE(fixture.status(), "📦 p00 archived — Folder → " + target + githubText);
        QVERIFY(QFileInfo::exists(target + "/README.md"));
        QCOMPARE(StoreFixture::record(target)->retired, true);
        // The expected number of calls is read from the expected text. " · GitHub repo me/p00
        // archived" contains " archived" and means one call; the "left alone" text and the empty
        // one mean none. A new row's wording must keep to this.
        QCOMPARE(gh.callsStartingWith({"repo", "archive"}).size(), githubText.contains(" archived") ? 1 : 0);
        // The folder now lies in _Archive below the same watch folder, and must not be discovered
        // there as a project again.
        QVERIFY(fixture.store().state().discoveredProjects.empty());
    }

    // The folder moves all the same; the line says the record did not take the retirement.
    void anArchiveWhoseRecordCannotBeWrittenSaysSo()
    {
        test::FakeGh gh;
        gh.answer(inventoryListing("me"), "");
        gh.answer(inventoryListing("acme"), "");
        Fixture fixture({"https://example.com/me/p00"});
        // A folder where the record file belongs: it can be neither read nor replaced.
        const QString record = ProjectScanner::recordPath(fixture.project(0).path);
        QFile::remove(record);
        QVERIFY(QDir().mkpath(record));
        fixture.await(fixture.lifecycle->archiveProject(fixture.project(0).id));
        const QString target = fixture.path("_Archive/p00");
        QVERIFY(QFileInfo::exists(target + "/README.md"));
        const QString status = fixture.status();
        // Only the start is compared, up to the opening bracket. The reason inside the brackets is
        // left open, so the test doesn't depend on its wording.
        QVERIFY2(status.startsWith("📦 p00 archived — Folder → " + target + " · ⚠️ p00: retired not saved ("),
                 qPrintable(status));
    }

    // A name already taken in the archive folder is told apart by the store's day, whether one
    // project is archived or a steering list: with the clock 200 days on, that day, not the machine's.
    void aTakenArchiveNameTakesTheStoresDay_data()
    {
        QTest::addColumn<bool>("fromSteering");
        QTest::newRow("one project") << false;
        QTest::newRow("the steering list") << true;
    }
    void aTakenArchiveNameTakesTheStoresDay()
    {
        QFETCH(bool, fromSteering);
        test::FakeGh gh;
        gh.answer(inventoryListing("me"), "");
        gh.answer(inventoryListing("acme"), "");
        // Noon in UTC, together with the UTC calendar set below, gives the same day in whatever
        // time zone the tests run. Near midnight, or with the machine's own calendar, the expected
        // folder name could be a day off.
        const QDateTime moment(QDateTime::currentDateTimeUtc().addDays(200).date(), QTime(12, 0), QTimeZone::utc());
        Fixture fixture({"https://example.com/me/p00"});
        fixture.store().setClock([moment] { return moment; });
        fixture.store().clock().setCalendar([] { return LocalCalendar{QTimeZone::utc(), Qt::Monday}; });
        // This empty folder takes the plain name, so the archived project has to use the one with
        // the day appended.
        QVERIFY(QDir().mkpath(fixture.path("_Archive/p00")));
        const auto project = fixture.project(0);
        if (fromSteering) {
            SteeringItem row;
            row.id = project.id;
            row.name = project.name;
            row.path = project.path;
            row.origin = RepoOrigin::OwnPersonal;
            const std::vector<SteeringItem> rows{row};
            // archive() returns a balance, while await() takes a task without a result, hence the
            // small coroutine around it. It reads its captures from the lambda object, a temporary
            // that lives until the end of this statement. That is long enough because await()
            // returns only when the task is done; storing the task and awaiting it later would
            // leave the captures dangling.
            fixture.await([&]() -> QCoro::Task<> { co_await fixture.lifecycle->archive(rows); }());
        } else {
            fixture.await(fixture.lifecycle->archiveProject(project.id));
        }
        const QString target = fixture.path("_Archive/p00-" + moment.date().toString("yyyyMMdd"));
        QVERIFY2(QFileInfo::exists(target + "/README.md"), qPrintable(fixture.status()));
    }

    // Both actions must refuse before they touch anything: the status names the reason and the
    // README is still in place afterwards. The project stays in the store's list after becoming a
    // watch folder, so the refusal comes from the watch folder check and not from an unknown id.
    void watchFolderIsNeverArchivedOrDeleted()
    {
        test::FakeGh gh;
        Fixture fixture({""});
        // The project itself becomes a watch folder.
        const QString path = fixture.project(0).path;
        fixture.store().changeConfig(
            [&](WibbeltConfig& config) { config.watchedFolders.push_back(WatchFolder::create(path)); });
        fixture.await(fixture.lifecycle->archiveProject(fixture.project(0).id));
        QCOMPARE(fixture.status(), QString("⚠️ p00 is a watched folder — it can’t be archived"));
        fixture.await(fixture.lifecycle->deleteProject(DeletePlan{fixture.project(0).id}));
        QCOMPARE(fixture.status(), QString("⚠️ p00 is a watched folder — it can’t be deleted"));
        QVERIFY(QFileInfo::exists(path + "/README.md"));
        QVERIFY(!fixture.lifecycle->isWatchFolder(path + "/"));
    }

    // The store carries out the confirmation's plan and never more: the repository it names
    // goes only while it is the project's remote, not listed as someone else's or a fork, and
    // (unless it is the user's confirmed own fork) confirmed by GitHub now; a plan without it
    // leaves even the user's own repository alone.
    void deleteHandsOnOnlyWhatIsTheUsers_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("facts"); // what GitHub says of the repository now; empty: no answer
        QTest::addColumn<QString>("planned"); // the repository the plan deletes; empty: none
        QTest::addColumn<bool>("ownFork"); // the confirmation's lookup found an own fork
        QTest::addColumn<int>("deleteExit");
        QTest::addColumn<QString>("status");
        const QString deleted = "🗑 p00 deleted — Folder in the Trash";
        // The user's own repository goes only when the plan names it and GitHub's facts confirm
        // it. The next row has the same remote and facts but no repository in the plan, and there
        // GitHub isn't mentioned at all.
        QTest::newRow("own repository") << "git@github.com:me/p00.git" << ownFacts << "me/p00" << false << 0
                                        << deleted + " · GitHub repo me/p00 deleted";
        QTest::newRow("own repository the plan keeps stays")
            << "git@github.com:me/p00.git" << ownFacts << "" << false << 0 << deleted;
        QTest::newRow("own fork, not ticked, stays")
            << "https://github.com/me/p00" << forkFacts << "" << true << 0 << deleted;
        QTest::newRow("own fork, ticked") << "https://github.com/me/p00" << forkFacts << "me/p00" << true << 0
                                          << deleted + " · GitHub repo me/p00 deleted";
        QTest::newRow("fork GitHub finds now stays")
            << "https://github.com/me/p00" << forkFacts << "me/p00" << false << 0
            << deleted + " · GitHub repo me/p00 stays: GitHub says it is a fork or not yours";
        QTest::newRow("someone else's stays") << "https://github.com/other/p00"
                                              << ""
                                              << "" << false << 0 << deleted;
        QTest::newRow("someone else's named by the plan stays")
            << "https://github.com/other/p00"
            << ""
            << "other/p00" << false << 0 << deleted + " · GitHub repo other/p00 stays: it is a fork or not yours";
        // The plan's "Other/P00" matches the remote other/p00 whatever the case, and the status
        // uses the remote's spelling. The own-fork mark from the confirmation is enough here: the
        // row has no facts from GitHub, yet the repository is deleted.
        QTest::newRow("matching own fork of someone else's")
            << "https://github.com/other/p00"
            << ""
            << "Other/P00" << true << 0 << deleted + " · GitHub repo other/p00 deleted";
        // A plan that names the wrong repository still deletes the folder; only the GitHub part is
        // refused.
        QTest::newRow("a plan naming another repository")
            << "git@github.com:me/p00.git" << ownFacts << "me/p01" << false << 0
            << deleted + " · GitHub repo me/p01 stays: it is not this project’s remote";
        // The one row that leaves the folder where it is. Doubt about the repository stops the
        // whole delete before the move to the Trash, whereas a clear "no" from GitHub, as in the
        // fork row, only keeps the repository.
        QTest::newRow("GitHub doesn't answer: nothing deleted")
            << "git@github.com:me/p00.git"
            << ""
            << "me/p00" << false << 0
            << "⚠️ p00: Nothing deleted: GitHub repo me/p00 — GitHub didn’t confirm it is yours and no fork";
        // The folder goes first and gh second, so a refusal by gh comes when the folder is already
        // in the Trash. The status then reports half a delete, and the checks below still count
        // the project as deleted.
        QTest::newRow("refused: only half deleted")
            << "git@github.com:me/p00.git" << ownFacts << "me/p00" << false << 1
            << "⚠️ p00 only half deleted — Folder in the Trash · ⚠️ GitHub "
               "repo me/p00 still exists: HTTP 502";
    }
    void deleteHandsOnOnlyWhatIsTheUsers()
    {
        QFETCH(QString, remote);
        QFETCH(QString, facts);
        QFETCH(QString, planned);
        QFETCH(bool, ownFork);
        QFETCH(int, deleteExit);
        QFETCH(QString, status);
        test::FakeGh gh;
        gh.answerPrefix({"auth", "status"}, "", 0, signedIn);
        gh.answerPrefix({"repo", "delete"}, "", deleteExit, "HTTP 502");
        // Facts may be given only for a GitHub remote, since the slug is dereferenced without a
        // check. Without facts no rule is added, and the query goes unanswered.
        if (!facts.isEmpty())
            gh.answer(factsQuery(*RepoOwnership::repoSlug(remote)), facts);
        Fixture fixture({remote});
        const qint64 deletedBefore = fixture.store().state().config.deletedProjects;
        DeletePlan plan{fixture.project(0).id};
        // An empty cell means that the plan names no repository. The slug is then left unset, not
        // set to an empty string.
        if (!planned.isEmpty())
            plan.remoteSlug = planned;
        plan.ownFork = ownFork;
        const QString page = MainRoute::ofProject(plan.id);
        fixture.store().setMainSelection(page);
        fixture.await(fixture.lifecycle->deleteProject(plan));
        QCOMPARE(fixture.status(), status);
        // Read from the expected status: every row but the unconfirmed one ends with the folder in
        // the Trash. The page, both folder checks and the counter of deleted projects all follow
        // from this one value.
        const bool folderGone = !status.contains("Nothing deleted");
        // The deleted project's page is left; one that stays keeps it.
        QCOMPARE(fixture.store().state().mainSelection, folderGone ? std::nullopt : std::optional(page));
        QCOMPARE(QFileInfo::exists(fixture.path("p00")), !folderGone);
        QCOMPARE(QFileInfo::exists(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash/files/p00/README.md"),
                 folderGone);
        QCOMPARE(fixture.store().state().config.deletedProjects, deletedBefore + (folderGone ? 1 : 0));
        // A delete call is expected when the status speaks of a repository that neither stays nor
        // stopped the delete. "GitHub repo me/p00 still exists: HTTP 502" therefore counts as one
        // call, since gh was asked and refused, while "GitHub repo me/p01 stays" counts as none.
        const bool handedOn = status.contains("GitHub repo") && !status.contains("stays")
            && !status.contains("Nothing deleted");
        QCOMPARE(gh.callsStartingWith({"repo", "delete"}).size(), handedOn ? 1 : 0);
        // The rows all delete a folder called p00, and the data folder outlives the Fixture. A p00
        // left here would satisfy the Trash check of a later row, and would fail the row that
        // expects nothing in the Trash.
        QDir(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash").removeRecursively();
    }

    // After the Trash move the delete removes the Docker leftovers the plan names, volumes only
    // when ticked and only when no other folder shares them; someone else's containers stay
    // whatever the plan says, and a plan without them removes nothing.
    void deleteRemovesOnlyTheUsersDockerLeftovers_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("ownFork");
        QTest::addColumn<bool>("removeDocker");
        QTest::addColumn<bool>("removeVolumes");
        QTest::addColumn<bool>("sharedFolder"); // another folder named p00 runs the same Compose project
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("status");
        const QString deleted = "🗑 p00 deleted — Folder in the Trash";
        // Containers come before volumes, in the order in which the check below joins the two
        // lists.
        const QStringList everything{"p00-web-1", "p00_db"};
        QTest::newRow("own, volumes kept") << "" << false << true << false << false << QStringList{"p00_db"}
                                           << deleted + " · Docker: 1 container removed";
        QTest::newRow("own, volumes too") << "" << false << true << true << false << QStringList{}
                                          << deleted + " · Docker: 1 container and 1 volume removed";
        QTest::newRow("own, the plan keeps them") << "" << false << false << true << false << everything << deleted;
        // Both folders are called p00, so their containers carry the same Compose project name.
        // The container of this folder can be told apart by its path and goes. The volume is
        // labelled with the project name alone, so it may hold the other folder's data and stays
        // even though it was ticked.
        QTest::newRow("shared volumes stay")
            << "" << false << true << true << true << QStringList{"p00-web-9", "p00_db"}
            << deleted + " · Docker: 1 container removed";
        QTest::newRow("someone else's: nothing removed")
            << "https://github.com/other/p00" << false << true << true << false << everything << deleted;
        // The plan names no repository, so the fork stays on GitHub. Its own-fork mark still makes
        // the Docker leftovers the user's, although the remote is a fork.
        QTest::newRow("own fork kept on GitHub")
            << "https://github.com/me/p00" << true << true << true << false << QStringList{}
            << deleted + " · Docker: 1 container and 1 volume removed";
    }
    void deleteRemovesOnlyTheUsersDockerLeftovers()
    {
        QFETCH(QString, remote);
        QFETCH(bool, ownFork);
        QFETCH(bool, removeDocker);
        QFETCH(bool, removeVolumes);
        QFETCH(bool, sharedFolder);
        QFETCH(QStringList, left);
        QFETCH(QString, status);
        test::FakeGh gh;
        Fixture fixture({remote});
        const QString path = fixture.project(0).path;
        test::writeFile(path + "/compose.yaml", "services: {}\n");
        test::FakeDockerEngine docker;
        docker.addComposeContainer("p00-web-1", "p00", path);
        if (sharedFolder)
            docker.addComposeContainer("p00-web-9", "p00", "/elsewhere/p00");
        docker.addVolume("p00_db", "com.docker.compose.project", "p00");
        // The traces are collected while the folder still exists, after the compose file and the
        // containers are set up; the delete moves the folder away before it turns to Docker. The
        // unset second value is the GitHub repository, so only the folder and the leftovers are at
        // stake.
        const DeletePlan plan{fixture.project(0).id, std::nullopt, ownFork, CloudTraceScanner::dockerTraces(path),
                              removeDocker,          removeVolumes};

        fixture.await(fixture.lifecycle->deleteProject(plan));
        QCOMPARE(fixture.status(), status);
        QCOMPARE(docker.containers() + docker.volumes(), left);
        QVERIFY(!QFileInfo::exists(path));
        QDir(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash").removeRecursively();
    }

    // Clearing up first keeps the project and removes nothing, not even the user's own Docker
    // leftovers: the status names what is still to clear up; without traces nothing happens.
    void cleanUpFirstKeepsTheProject_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("containers");
        QTest::addColumn<bool>("foreign");
        // The two traces come from the files written below: fly.toml names the app p00-api, and
        // the Compose project is called p00 like its folder.
        QTest::newRow("own") << ""
                             << "🧹 p00 stays — still to clear up: Fly.io·p00-api, Docker·p00"
                             << QStringList{"p00-web-1"} << false;
        QTest::newRow("someone else's") << "https://github.com/other/p00"
                                        << "🧹 p00 stays — still to clear up: Fly.io·p00-api, Docker·p00"
                                        << QStringList{"p00-web-1"} << true;
    }
    void cleanUpFirstKeepsTheProject()
    {
        QFETCH(QString, remote);
        QFETCH(QString, status);
        QFETCH(QStringList, containers);
        QFETCH(bool, foreign);
        test::FakeGh gh;
        Fixture fixture({remote});
        QTemporaryDir support;
        const CleanupStore& cleanup = fixture.store().attach<CleanupStore>(
            support.filePath(QStringLiteral("cleanup.json")));
        const QString path = fixture.project(0).path;
        test::writeFile(path + "/compose.yaml", "services: {}\n");
        test::writeFile(path + "/fly.toml", "app = \"p00-api\"\n");
        test::FakeDockerEngine docker;
        docker.addComposeContainer("p00-web-1", "p00", path);
        docker.addVolume("p00_db", "com.docker.compose.project", "p00");
        const QUuid id = fixture.project(0).id;

        // A known status set first makes silence visible: the call with no traces must leave
        // "before" standing.
        fixture.store().reportStatus(lcStore(), "before");
        fixture.await(fixture.lifecycle->cleanUpFirst(id, {}, false));
        QCOMPARE(fixture.status(), QString("before"));

        fixture.await(fixture.lifecycle->cleanUpFirst(id, CloudTraceScanner::projectTraces(path), false));
        QCOMPARE(fixture.status(), status);
        QCOMPARE(docker.containers(), containers);
        QCOMPARE(docker.volumes(), QStringList{"p00_db"});
        QVERIFY(QFileInfo::exists(path + "/README.md"));
        QCOMPARE(fixture.store().state().config.deletedProjects, qint64(0));
        // The traces wait on the clean-up list, which opens on the project.
        const CleanupEntry* entry = cleanup.entry(path);
        QVERIFY(entry);
        // One trace for Fly.io and one for Docker. The entry has no deletion date, because the
        // project is still there.
        QCOMPARE(entry->traces.size(), std::size_t(2));
        QCOMPARE(entry->deletedAt, std::optional<QDateTime>());
        QCOMPARE(entry->foreign, foreign);
        QCOMPARE(fixture.store().state().mainSelection, std::optional("clean:" + path));
        // Reading the file back shows that the list was written by the time the task ended, and
        // that nothing is lost between memory and file.
        QVERIFY(CleanupList::load(support.filePath(QStringLiteral("cleanup.json"))).list == cleanup.cleanupList());
    }
};

// The archive run over decided projects: every folder moves into _Archive, only the user's own
// repository with nothing waiting is archived on GitHub.
class ArchiveRunTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Three projects, three outcomes: p00 is the user's with nothing open, p01 belongs to someone
    // else, and p02 is the user's with one open pull request. All three are marked to stop, so the
    // difference lies in the repository alone.
    void archiveRunArchivesOnlyTheUsersOwnRepository()
    {
        test::FakeGh gh;
        gh.answerPrefix(openWorkQuery("me/p00"), QString::fromUtf8(node("me/p00", false)));
        gh.answerPrefix(openWorkQuery("me/p02"), QString::fromUtf8(node("me/p02", false, 1)));
        gh.answerPrefix({"repo", "archive"}, "");
        gh.answer(factsQuery("me/p00"), ownFacts);
        gh.answer(factsQuery("me/p02"), "false\tme\t\tmain\t\n");
        Fixture fixture({"git@github.com:me/p00.git", "https://github.com/other/p01", "https://github.com/me/p02"});
        PortfolioDecision stop;
        stop.verdict = PortfolioDecision::Verdict::Stopp;
        stop.decidedAt = "2026-01-02T03:04:05Z";
        std::vector<SteeringItem> rows;
        for (qsizetype i = 0; i < 3; ++i) {
            const auto project = fixture.project(i);
            fixture.store().scanner()->setDecision(project, stop, true);
            SteeringItem row;
            row.id = project.id;
            row.name = project.name;
            row.path = project.path;
            row.decision = stop;
            row.origin = i == 1 ? RepoOrigin::Foreign : RepoOrigin::OwnPersonal;
            // The address comes from the record, where the Fixture's scan put it, so the row and
            // the record agree on the remote.
            row.githubUrl = fixture.record(project.name)->git.githubUrl;
            rows.push_back(row);
        }
        ArchiveBalance balance;
        fixture.await([&]() -> QCoro::Task<> { balance = co_await fixture.lifecycle->archive(rows); }());
        // The first list holds the folders moved, the second the repositories archived on GitHub,
        // and the fourth those left open with their reason. p01 appears in the first list only: a
        // foreign repository is neither archived nor reported as left open.
        QCOMPARE(balance, (ArchiveBalance{{"p00", "p01", "p02"}, {"p00"}, {}, {"p02 (1 open pull request)"}, {}, {}}));
        QCOMPARE(fixture.status(), QString("3 moved locally · 1 archived on GitHub · 1 stay open on GitHub"));
        QCOMPARE(gh.callsStartingWith({"repo", "archive"}),
                 (QList<QStringList>{{"repo", "archive", "me/p00", "--yes"}}));
        // Someone else's repository isn't even asked about its open work.
        QVERIFY(gh.callsStartingWith(openWorkQuery("other/p01")).isEmpty());
        for (const QString& name : {QString("p00"), QString("p01"), QString("p02")}) {
            QVERIFY(QFileInfo::exists(fixture.path("_Archive/" + name + "/README.md")));
            // The record moves along with its folder, so the decision can still be read from the
            // archive.
            QCOMPARE(StoreFixture::record(fixture.path("_Archive/" + name))->decision->verdict,
                     PortfolioDecision::Verdict::Stopp);
        }
    }

    void watchFoldersAreNeverArchived()
    {
        test::FakeGh gh;
        Fixture fixture({""});
        const auto project = fixture.project(0);
        fixture.store().changeConfig(
            [&](WibbeltConfig& config) { config.watchedFolders.push_back(WatchFolder::create(project.path)); });
        // Only the id and the name are filled in; the path stays empty. The watch folder must
        // still be recognised and reported by name.
        SteeringItem row;
        row.id = project.id;
        row.name = project.name;
        ArchiveBalance balance;
        const std::vector<SteeringItem> rows{row};
        fixture.await([&]() -> QCoro::Task<> { balance = co_await fixture.lifecycle->archive(rows); }());
        QCOMPARE(balance.skippedWatchFolders, QStringList{"p00"});
        QCOMPARE(fixture.status(), QString("⚠️ Watch folders are never archived"));
        // Counts of zero are left out of the summary, except for the folders moved, so an empty
        // run still yields a sentence. With nothing but watch folders in the run, the status gives
        // the reason instead.
        QCOMPARE(ArchiveBalance{}.summary(), QString("0 moved locally"));
        QVERIFY(QFileInfo::exists(project.path + "/README.md"));
    }
};

// The inventory and the actions on repositories that exist only on GitHub.
class GitHubOnlyActionsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inventoryRefreshWaitsAnHourAndKeepsWhatItHad()
    {
        test::FakeGh gh;
        // This rule answers once and is then used up, so the second load falls through to the
        // failing rule below it. The order of the two matters.
        gh.addRule({{"args", QJsonArray::fromStringList(inventoryListing("me"))},
                    {"times", 1},
                    {"stdout", QString::fromUtf8(node("me/a", false) + "\n" + node("me/b", false))}});
        gh.answer(inventoryListing("me"), "", 1, "HTTP 502");
        QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc()); // outlives the store
        Fixture fixture({});
        // Without an organisation one load is one gh call, for "me". The call counts below depend
        // on that.
        fixture.store().changeConfig([](WibbeltConfig& config) { config.githubOrgs.clear(); });
        fixture.store().setClock([&now] { return now; });
        // The others read it through the read model: nothing loaded yet, then both repositories,
        // neither of which a watched project holds.
        const InventoryReading* reading = ProjectReadModel::of(fixture.store()).lifecycle().inventory();
        QVERIFY(reading);
        QVERIFY(!reading->inventoryLoaded());
        fixture.await(fixture.lifecycle->refreshGitHubInventory(false));
        QCOMPARE(fixture.lifecycle->state().githubInventory.size(), std::size_t(2));
        QVERIFY(reading->inventoryLoaded());
        QVERIFY(!reading->inventoryLoading());
        QStringList remote;
        for (const InventoryRepo& repo : reading->remoteOnlyInventory())
            remote << repo.slug;
        QCOMPARE(remote, (QStringList{u"me/a"_qs, u"me/b"_qs}));
        const QDateTime loaded = now;
        // The limit is 3600 seconds: at 3599 the load is skipped and the count stays at 1, at
        // exactly 3600 gh is called again. The argument false asks for this wait.
        now = loaded.addSecs(3599);
        fixture.await(fixture.lifecycle->refreshGitHubInventory(false));
        QCOMPARE(gh.calls().size(), 1);
        now = loaded.addSecs(3600);
        fixture.await(fixture.lifecycle->refreshGitHubInventory(false));
        QCOMPARE(gh.calls().size(), 2);
        // The failed load kept the inventory and its date.
        QCOMPARE(fixture.lifecycle->state().githubInventory.size(), std::size_t(2));
        // The date is that of the last load that succeeded, not of the last attempt, so the age
        // shown for the inventory stays true after a failure.
        QCOMPARE(fixture.lifecycle->state().inventoryDate, loaded);
        QCOMPARE(fixture.lifecycle->remoteOnlyRepos().size(), std::size_t(2));
    }

    void refreshWhileLoadingDoesNothing()
    {
        test::FakeGh gh;
        // The half second keeps the first load running while the second is asked for. Without it
        // the first could be over already, and the test would prove nothing.
        gh.addRule({{"prefix", QJsonArray{"api", "graphql"}},
                    {"sleep", 0.5},
                    {"stdout", QString::fromUtf8(node("me/a", false))}});
        Fixture fixture({});
        fixture.store().changeConfig([](WibbeltConfig& config) { config.githubOrgs.clear(); });
        // The task starts running when it is called, not when it is awaited. That is why the
        // loading flag can be checked in the next line, and why the second call meets a load under
        // way even though it is forced.
        QCoro::Task<> first = fixture.lifecycle->refreshGitHubInventory(true);
        QVERIFY(fixture.lifecycle->state().inventoryLoading);
        fixture.await(fixture.lifecycle->refreshGitHubInventory(true));
        fixture.await(std::move(first));
        QCOMPARE(gh.calls().size(), 1);
        QVERIFY(!fixture.lifecycle->state().inventoryLoading);
    }

    // A load that read the old account must not stand for the new one; the next load does.
    void loadWhoseOwnersChangedMeanwhileIsDropped()
    {
        test::FakeGh gh;
        gh.addRule({{"prefix", QJsonArray{"api", "graphql"}},
                    {"sleep", 0.5},
                    {"stdout", QString::fromUtf8(node("me/a", false))}});
        Fixture fixture({});
        fixture.store().changeConfig([](WibbeltConfig& config) { config.githubOrgs.clear(); });
        QCoro::Task<> load = fixture.lifecycle->refreshGitHubInventory(true);
        // The load above has already read "me" as its owner. When its answer arrives the owner is
        // "someone", so the repositories are dropped and no date is set; the loading flag must be
        // cleared all the same, or no later load could start.
        fixture.store().changeConfig([](WibbeltConfig& config) { config.githubUsername = QStringLiteral("someone"); });
        fixture.await(std::move(load));
        QVERIFY(fixture.lifecycle->state().githubInventory.empty());
        QVERIFY(!fixture.lifecycle->state().inventoryDate);
        QVERIFY(!fixture.lifecycle->state().inventoryLoading);

        // Blanks around the name name the same owner: that load stands.
        load = fixture.lifecycle->refreshGitHubInventory(true);
        // Changed during the load, like the name before, but " someone " without its blanks is
        // still the owner the load read, so the result is kept and dated.
        fixture.store().changeConfig(
            [](WibbeltConfig& config) { config.githubUsername = QStringLiteral(" someone "); });
        fixture.await(std::move(load));
        QCOMPARE(fixture.lifecycle->state().githubInventory.size(), std::size_t(1));
        QVERIFY(fixture.lifecycle->state().inventoryDate);
    }

    // One repository for each outcome, with the failure in the middle: me/done comes after
    // me/fails and must still be archived. me/open has a pull request waiting, so it is held back
    // before gh is asked to archive it.
    void batchArchiveKeepsOpenWorkAndGoesOnAfterAFailure()
    {
        test::FakeGh gh;
        gh.answerPrefix(openWorkQuery("me/open"), QString::fromUtf8(node("me/open", false, 1)));
        gh.answerPrefix(openWorkQuery("me/fails"), QString::fromUtf8(node("me/fails", false)));
        gh.answerPrefix(openWorkQuery("me/done"), QString::fromUtf8(node("me/done", false)));
        gh.answer({"repo", "archive", "me/fails", "--yes"}, "", 1, "HTTP 403");
        gh.answer({"repo", "archive", "me/done", "--yes"}, "");
        // Covers the inventory listings, which go on with --paginate, whereas the open-work
        // queries go on with -f and keep their own rules above.
        gh.answerPrefix({"api", "graphql", "--paginate"}, "");
        Fixture fixture({});
        test::StatusLog statuses(fixture.store());
        fixture.await(fixture.lifecycle->archiveRemote({"me/open", "me/fails", "me/done"}));
        QCOMPARE(fixture.status(),
                 QString("📦 1 repos archived on GitHub (reversible) · 1 stayed, something is open "
                         "there: me/open · ⚠️ failed: me/fails"));
        // The progress counts places in the list, not repositories archived: me/fails is the
        // second of three, although me/open before it was skipped.
        QVERIFY(statuses.lines().contains("📦 Archiving on GitHub: 2 of 3 — me/fails"));
        QVERIFY(gh.callsStartingWith({"repo", "archive", "me/open"}).isEmpty());
        QVERIFY(!fixture.lifecycle->state().remoteArchiveRunning);
    }

    void deleteRemoteNamesTheMissingScope()
    {
        test::FakeGh gh;
        gh.answerPrefix({"auth", "status"}, "", 0, signedIn);
        gh.answer({"repo", "delete", "me/x", "--yes"}, "", 1, "HTTP 403: Must have admin rights to Repository.");
        Fixture fixture({});
        fixture.await(fixture.lifecycle->deleteRemote("me/x"));
        QCOMPARE(fixture.status(),
                 QString("⚠️ HTTP 403: Must have admin rights to Repository. — missing delete_repo "
                         "scope: `gh auth refresh -s delete_repo`"));
        // From here on the command can't be found at all. That must be reported in its own words
        // and not as a refusal by GitHub.
        gh.uninstall();
        fixture.await(fixture.lifecycle->deleteRemote("me/x"));
        QCOMPARE(fixture.status(), QString("⚠️ gh CLI not found"));
    }

    // The disabled folder stands first in the list, so taking simply the first one would fail the
    // test.
    void cloneGoesIntoTheFirstFreeEnabledWatchFolder()
    {
        test::FakeGh gh;
        test::GitRepo source;
        source.commit("README.md", "hello", "first");
        // The fake clones from this local repository, so the result is a real checkout with its
        // own .git folder. The second half of the test relies on that when it makes the clone
        // itself a watch folder.
        gh.addRule({{"prefix", QJsonArray{"repo", "clone"}}, {"cloneFrom", source.path()}});
        Fixture fixture({});
        const QString disabled = fixture.stores.root() + "/off";
        const QString free = fixture.stores.root() + "/free";
        QDir().mkpath(disabled);
        QDir().mkpath(free);
        fixture.store().changeConfig([&](WibbeltConfig& config) {
            WatchFolder off = WatchFolder::create(disabled);
            off.enabled = false;
            config.watchedFolders = {off, WatchFolder::create(free)};
        });
        fixture.await(fixture.lifecycle->cloneRemote("me/tool"));
        QCOMPARE(fixture.status(), "✅ me/tool cloned to " + free);
        QVERIFY(QFileInfo::exists(free + "/tool/README.md"));
        // What follows the "--" is passed on to git clone, so --quiet is an option for git and not
        // for gh.
        QCOMPARE(gh.calls().first(), (QStringList{"repo", "clone", "me/tool", "--", "--quiet"}));

        // A watch folder that is itself a repository is no place for a clone.
        fixture.store().changeConfig(
            [&](WibbeltConfig& config) { config.watchedFolders = {WatchFolder::create(free + "/tool")}; });
        fixture.await(fixture.lifecycle->cloneRemote("me/other"));
        QCOMPARE(fixture.status(), QString("⚠️ No free watch folder to clone into"));
    }
};

// A slice that goes while its gh run waits ends that run, rather than leaving it to run on.
using StartSlice = std::function<std::unique_ptr<QObject>(WibbeltStore&)>;

// Here the tests create and destroy the slices themselves, since one attached to the store would
// stay as long as the store does.
class GoingSliceTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aGoingLifecycleTakesItsReadingAndDoorAlong()
    {
        StoreFixture fixture;
        const WibbeltStore& store = fixture.store();
        QVERIFY(!ProjectReadModel::find<LifecycleReading>(store));
        QVERIFY(!LifecycleDoor::requests(store));
        auto lifecycle = std::make_unique<LifecycleStore>(fixture.store());
        const LifecycleReading* reading = ProjectReadModel::find<LifecycleReading>(store);
        // The slice is found through two of its base classes. A pointer to a base can differ from
        // the pointer to the whole object, so the cast gives both sides the same type before they
        // are compared.
        QCOMPARE(reading, static_cast<const LifecycleReading*>(lifecycle.get()));
        QCOMPARE(LifecycleDoor::requests(store), static_cast<LifecycleRequests*>(lifecycle.get()));
        int heard = 0;
        // The slice serves as the context of its own watcher, so the watcher ends with it and
        // can't write to the local counter later.
        reading->watchRemoteArchive(lifecycle.get(), [&heard] { ++heard; });
        Q_EMIT lifecycle->remoteArchiveChanged();
        QCOMPARE(heard, 1);
        lifecycle.reset();
        QVERIFY(!ProjectReadModel::find<LifecycleReading>(store));
        QVERIFY(!LifecycleDoor::requests(store));
    }
    void aGoingSliceEndsItsGhRun_data()
    {
        QTest::addColumn<StartSlice>("start");
        // Each row starts a slice whose first step is a gh run and returns it while that run
        // waits. The task is dropped without being awaited, which doesn't stop it; ending the run
        // is left to the destruction of the slice.
        QTest::newRow("inventory") << StartSlice([](WibbeltStore& store) -> std::unique_ptr<QObject> {
            auto lifecycle = std::make_unique<LifecycleStore>(store);
            lifecycle->refreshGitHubInventory(true); // runs on by itself
            return lifecycle;
        });
        QTest::newRow("archive on GitHub") << StartSlice([](WibbeltStore& store) -> std::unique_ptr<QObject> {
            auto lifecycle = std::make_unique<LifecycleStore>(store);
            lifecycle->archiveRemote({QStringLiteral("me/p00")});
            return lifecycle;
        });
        QTest::newRow("trash check") << StartSlice([](WibbeltStore& store) -> std::unique_ptr<QObject> {
            auto trash = std::make_unique<TrashStore>(store);
            TrashItem item{QUuid::createUuid(), QStringLiteral("p00"), QDir::homePath()};
            item.githubUrl = QStringLiteral("https://github.com/me/p00");
            trash->trashChecks({item});
            return trash;
        });
    }
    void aGoingSliceEndsItsGhRun()
    {
        QFETCH(StartSlice, start);
        test::FakeGh gh;
        // A rule without arguments matches every call. The 60 seconds are far beyond the wait
        // below, so no run can end by itself in time.
        gh.addRule({{"sleep", 60}});
        Fixture fixture({});
        std::unique_ptr<QObject> slice = start(fixture.store());
        // The slice may go only once gh has really been started. Destroyed earlier, it would have
        // no run to end, and the test would pass without showing anything.
        QTRY_COMPARE(gh.calls().size(), 1);
        QVERIFY(ioThreadPool().activeThreadCount() > 0);
        slice.reset();
        QElapsedTimer ended;
        ended.start();
        // A pool thread is busy for as long as gh runs. If the pool is idle within 10 seconds, the
        // run of 60 was cut short.
        QTRY_COMPARE_WITH_TIMEOUT(ioThreadPool().activeThreadCount(), 0, 10000);
        QVERIFY(ended.elapsed() < 10000);
        // An archive on GitHub would normally go on from its open-work query to further gh calls;
        // once the slice is gone none may follow.
        QCOMPARE(gh.calls().size(), 1); // and nothing further starts
    }
};

// These classes are declared in a source file, so the code generated for Q_OBJECT has to be
// included below, after their definitions.
TAVRIN_TEST(LifecycleStoreTest)
TAVRIN_TEST(GoingSliceTest)
TAVRIN_TEST(GitHubOnlyActionsTest)
TAVRIN_TEST(ArchiveRunTest)
#include "LifecycleStoreTest.moc"
