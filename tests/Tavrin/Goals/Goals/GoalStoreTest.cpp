#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/DueDays.h"
#include "Tavrin/Goals/GoalActions.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/ReadModel/OpenGoalsReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "tests/support/AppLog.h"
#include "tests/support/Calendars.h"
#include "tests/support/HostilePlace.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

using namespace tavrin;

namespace {

const LocalCalendar storeCalendar = test::calendarIn("Europe/Berlin");

QDateTime storeNow()
{
    return test::localAt(storeCalendar, "2026-12-09 15:30");
}

GoalStore& goalSlice(test::StoreFixture& fixture)
{
    fixture.store().setClock([] { return storeNow(); });
    fixture.store().clock().setCalendar([] { return storeCalendar; });
    return fixture.store().attach<GoalStore>();
}

Goal storeGoal(const QString& text, const char* due)
{
    Goal goal;
    goal.text = text;
    goal.due = test::localAt(storeCalendar, due);
    goal.setAt = storeNow();
    return goal;
}

// The file as the store reads it, each due on its day in the store's calendar.
std::vector<Goal> goalsOnDiskAt(const QString& path)
{
    RecordFile::Report report;
    std::vector<Goal> goals = RecordFile(path).load<Goal>(report);
    DueDays::settle(goals, storeCalendar);
    return goals;
}

std::vector<Goal> goalsOnDisk()
{
    return goalsOnDiskAt(GoalStore::goalsFilePath());
}

QStringList texts(const std::vector<Goal>& goals)
{
    QStringList all;
    for (const Goal& goal : goals)
        all << goal.text;
    return all;
}

FolderCache cachedProject(const QString& name, std::optional<ProjectGoal> goal)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = QStringLiteral("/w/") + name.toLower();
    if (goal) {
        WibbeltData data;
        data.goal = goal;
        row.data = data;
    }
    return row;
}

// A goal as someone types it into the file: its due a day alone.
QJsonObject typedGoal(const QString& text, const QString& due)
{
    return {{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
            {QStringLiteral("text"), text},
            {QStringLiteral("due"), due},
            {QStringLiteral("projects"), QJsonArray()},
            {QStringLiteral("setAt"), QStringLiteral("2026-12-01T00:00:00Z")}};
}

QDate goalDay(const Goal& goal, const LocalCalendar& calendar)
{
    return calendar.dayOf(goal.due);
}

} // namespace

class GoalStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QDir(QFileInfo(GoalStore::goalsFilePath()).absolutePath()).removeRecursively(); }

    void sliceIsReachedThroughTheStore()
    {
        test::StoreFixture fixture;
        GoalStore& attached = fixture.store().attach<GoalStore>();
        QCOMPARE(&fixture.store().slice<GoalStore>(), &attached);
        QVERIFY(fixture.store().startup().names().contains(QStringLiteral("loadGoals")));
        QVERIFY(fixture.store().startup().names().indexOf(QStringLiteral("loadGoals"))
                < fixture.store().startup().names().indexOf(QStringLiteral("refreshCache")));
    }

    // The steering lists read the projects' open goals through the steering slice, and redraw
    // after each goal action.
    void steeringReadsTheOpenGoals()
    {
        test::StoreFixture fixture;
        SteeringStore& steering = fixture.store().attach<SteeringStore>();
        QVERIFY(!steering.notes().goalNote(QStringLiteral("/w/alpha")));
        GoalStore& goals = goalSlice(fixture);
        int redraws = 0;
        QObject watcher;
        steering.notes().watchGoalNotes(&watcher, [&redraws] { ++redraws; });
        Goal goal = storeGoal(QStringLiteral("Ship it"), "2026-12-11 00:00");
        goal.projects = {QStringLiteral("/w/alpha")};
        goals.saveGoal(goal);
        QCOMPARE(redraws, 1);
        QCOMPARE(steering.notes().goalNote(QStringLiteral("/w/alpha")),
                 std::optional(QStringLiteral("Goal: Ship it · 2 days left")));
        QVERIFY(!steering.notes().goalNote(QStringLiteral("/w/beta")));
        goals.goalReached(goal);
        QCOMPARE(redraws, 2);
        QVERIFY(!steering.notes().goalNote(QStringLiteral("/w/alpha")));
    }

    void savingAppendsOrReplacesInPlace()
    {
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        QSignalSpy changed(&goals, &GoalStore::goalsChanged);
        Goal first = storeGoal(QStringLiteral("First"), "2026-12-20 00:00");
        goals.saveGoal(first);
        goals.saveGoal(storeGoal(QStringLiteral("Second"), "2026-12-10 00:00"));
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("Goal saved: Second"));
        first.text = QStringLiteral("First, changed");
        goals.saveGoal(first, QStringLiteral("Custom"));
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("Custom"));
        QCOMPARE(texts(goals.goals()), (QStringList{QStringLiteral("First, changed"), QStringLiteral("Second")}));
        QCOMPARE(goalsOnDisk(), goals.goals());
        QCOMPARE(changed.count(), 3);
        QCOMPARE(goals.goal(first.id)->text, QStringLiteral("First, changed"));
    }

    void theReadModelGlancesAtTheOpenGoals()
    {
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        goals.saveGoal(storeGoal(QStringLiteral("Later"), "2026-12-30 00:00"));
        const Goal reached = storeGoal(QStringLiteral("Reached"), "2026-12-10 00:00");
        goals.saveGoal(reached);
        goals.goalReached(reached);
        goals.saveGoal(storeGoal(QStringLiteral("Sooner"), "2026-12-20 00:00"));
        const OpenGoalsReading* reading = ProjectReadModel::find<OpenGoalsReading>(fixture.store());
        QVERIFY(reading);
        QStringList titles;
        for (const DisplayGoal& goal : reading->openGoals()) {
            titles << goal.text;
            QVERIFY(!goal.id.isNull());
        }
        QCOMPARE(titles, (QStringList{u"Sooner"_qs, u"Later"_qs}));
    }

    void reachedLeavesTheOpenList()
    {
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        const Goal goal = storeGoal(QStringLiteral("Launch"), "2026-12-20 00:00");
        goals.saveGoal(goal);
        goals.goalReached(goal);
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("Goal reached: Launch"));
        QCOMPARE(goals.goals().front().reachedAt, std::optional(storeNow()));
        QVERIFY(Goals::open(goals.goals()).empty());
        QCOMPARE(goalsOnDisk().front().reachedAt, std::optional(storeNow().toUTC()));
    }

    // Two weeks more counts from the due day when that is still ahead: never earlier.
    void extendingCountsFromTheLaterOfTodayAndTheDueDay_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("status");
        QTest::newRow("ten days overdue") << QStringLiteral("2026-11-29 00:00") << QStringLiteral("2026-12-23 00:00")
                                          << QStringLiteral("Goal moved to Dec 23, 2026");
        QTest::newRow("due today") << QStringLiteral("2026-12-09 00:00") << QStringLiteral("2026-12-23 00:00")
                                   << QStringLiteral("Goal moved to Dec 23, 2026");
        QTest::newRow("due in twenty days") << QStringLiteral("2026-12-29 00:00") << QStringLiteral("2027-01-12 00:00")
                                            << QStringLiteral("Goal moved to Jan 12, 2027");
        QTest::newRow("across the clock change")
            << QStringLiteral("2027-03-20 00:00") << QStringLiteral("2027-04-03 00:00")
            << QStringLiteral("Goal moved to Apr 3, 2027");
    }

    void extendingCountsFromTheLaterOfTodayAndTheDueDay()
    {
        QFETCH(QString, due);
        QFETCH(QString, moved);
        QFETCH(QString, status);
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        Goal goal = storeGoal(QStringLiteral("G"), due.toLatin1().constData());
        goal.projects = {QStringLiteral("/w/a")};
        goals.saveGoal(goal);
        goals.extendGoal(goal, 14);
        Goal expected = goal;
        expected.due = test::localAt(storeCalendar, moved.toLatin1().constData());
        QCOMPARE(goals.goals(), std::vector<Goal>{expected});
        QCOMPARE(fixture.store().state().statusLine(), status);
    }

    void removingRewritesTheFileEvenWithoutAMatch()
    {
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        const Goal kept = storeGoal(QStringLiteral("Kept"), "2026-12-20 00:00");
        const Goal gone = storeGoal(QStringLiteral("Gone"), "2026-12-21 00:00");
        goals.saveGoal(kept);
        goals.saveGoal(gone);
        goals.deleteGoal(gone);
        QCOMPARE(texts(goalsOnDisk()), QStringList{QStringLiteral("Kept")});
        QVERIFY(QFile::remove(GoalStore::goalsFilePath()));
        goals.deleteGoal(gone);
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("Goal removed"));
        QCOMPARE(texts(goalsOnDisk()), QStringList{QStringLiteral("Kept")});
    }

    void aFailedWriteKeepsTheChangeAndSaysSo()
    {
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        // A file where the support folder should be: no folder, no goals file.
        const QString folder = QFileInfo(GoalStore::goalsFilePath()).absolutePath();
        test::writeFile(folder, "in the way");
        goals.saveGoal(storeGoal(QStringLiteral("Unsaved"), "2026-12-20 00:00"));
        QVERIFY(QFile::remove(folder));
        const QString status = fixture.store().state().statusLine();
        QVERIFY2(status.startsWith(QStringLiteral("⚠️ Goals not saved (")) && status.endsWith(QLatin1Char(')')),
                 qPrintable(status));
        QCOMPARE(texts(goals.goals()), QStringList{QStringLiteral("Unsaved")});
        // The next action that writes stores it.
        goals.saveGoal(storeGoal(QStringLiteral("Next"), "2026-12-21 00:00"));
        QCOMPARE(texts(goalsOnDisk()), (QStringList{QStringLiteral("Unsaved"), QStringLiteral("Next")}));
    }

    // The goals file kept as a chain of links to a key: the key stays as it was, the status line
    // says the goal was not saved and why; a chain to the user's goals is saved through.
    void aLinkedGoalsFileIsWrittenOnlyWhereGoalsAre()
    {
        const QString path = GoalStore::goalsFilePath();
        const QString key = test::homeDir() + "/.ssh/id_ed25519";
        const QByteArray keyBytes = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEA\n";
        test::makePlace(test::Place::linkToLinkToFile, path, key, keyBytes);
        {
            test::StoreFixture fixture;
            GoalStore& goals = goalSlice(fixture);
            goals.loadGoals();
            goals.saveGoal(storeGoal(QStringLiteral("Ten customers"), "2026-12-20 00:00"));
            const QString status = fixture.store().state().statusLine();
            QVERIFY2(status.startsWith(QStringLiteral("⚠️ Goals not saved (")), qPrintable(status));
            QVERIFY2(status.contains(u"it is a link to "_qs + key), qPrintable(status));
            QCOMPARE(test::readFile(key), keyBytes);
            // The key is not copied into the data folder either.
            QCOMPARE(QDir(QFileInfo(path).absolutePath())
                         .entryList({QFileInfo(path).fileName() + u".unreadable-*"_qs},
                                    QDir::AllEntries | QDir::System | QDir::Hidden),
                     QStringList());
        }
        QVERIFY(QFile::remove(path));
        const QString kept = test::homeDir() + "/dotfiles/goals.json";
        test::makePlace(test::Place::linkToLinkToFile, path, kept, "[]");
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        goals.loadGoals();
        goals.saveGoal(storeGoal(QStringLiteral("Ten customers"), "2026-12-20 00:00"));
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("Goal saved: Ten customers"));
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(texts(goalsOnDiskAt(kept)), QStringList{QStringLiteral("Ten customers")});
    }

    // A folder that refuses writes: each action says the goals were not saved, never its own
    // success, and the log has it.
    void aReadOnlyFolderIsReportedNotAnnounced_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("success");
        QTest::newRow("save") << "save"
                              << "Goal saved: Unsaved";
        QTest::newRow("reached") << "reached"
                                 << "Goal reached: Kept";
        QTest::newRow("delete") << "delete"
                                << "Goal removed";
    }
    void aReadOnlyFolderIsReportedNotAnnounced()
    {
        if (geteuid() == 0) {
            const QString failure = test::failureUnprivileged("GoalStoreTest", QTest::currentTestFunction());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        QFETCH(QString, action);
        QFETCH(QString, success);
        const test::QtMessagesToLog toLog;
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        const Goal kept = storeGoal(QStringLiteral("Kept"), "2026-12-20 00:00");
        goals.saveGoal(kept);
        QCOMPARE(texts(goalsOnDisk()), QStringList{QStringLiteral("Kept")});
        const test::ReadOnlyFolder folder(QFileInfo(GoalStore::goalsFilePath()).absolutePath());
        QVERIFY(folder.isReadOnly());
        if (action == u"save")
            goals.saveGoal(storeGoal(QStringLiteral("Unsaved"), "2026-12-21 00:00"));
        else if (action == u"reached")
            goals.goalReached(kept);
        else
            goals.deleteGoal(kept);
        const QString status = fixture.store().state().statusLine();
        QVERIFY2(status.startsWith(QStringLiteral("⚠️ Goals not saved (")) && status.endsWith(QLatin1Char(')')),
                 qPrintable(status));
        QVERIFY(!status.contains(success));
        QCOMPARE(texts(goalsOnDisk()), QStringList{QStringLiteral("Kept")});
        QVERIFY(!goalsOnDisk().front().reachedAt);
        const QString log = test::appLogText();
        QVERIFY2(log.contains(u"ERROR tavrin.goals: "_qs + status.mid(QStringLiteral("⚠️ ").size()) + u'\n'),
                 qPrintable(log.right(400)));
    }

    void loadingReportsWhatItSkipped()
    {
        test::writeFile(
            GoalStore::goalsFilePath(),
            "[{\"id\":\"6F1B1C2E-6A59-4D7E-9A11-0C1D2E3F4A5B\",\"text\":\"Good\",\"due\":\"2026-12-20T00:00:00Z\","
            "\"projects\":[],\"setAt\":\"2026-12-01T00:00:00Z\"},{\"text\":\"Bad\"}]");
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        QSignalSpy changed(&goals, &GoalStore::goalsChanged);
        goals.loadGoals();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(texts(goals.goals()), QStringList{QStringLiteral("Good")});
        const QString status = fixture.store().state().statusLine();
        QVERIFY2(status.startsWith(QStringLiteral("⚠️ Goals file: 1 unreadable entry skipped, kept as ")),
                 qPrintable(status));
    }

    // A damaged file that cannot be copied aside is reported at load and never written over.
    void aDamagedFileWithoutACopyIsNotOverwritten()
    {
        // A bundle whose goals file name fits while the copy's longer name does not.
        locations::setBundleIdentifier(QString(230, QLatin1Char('b')));
        const auto restore = qScopeGuard([] { locations::setBundleIdentifier(std::nullopt); });
        const QString path = GoalStore::goalsFilePath();
        const QByteArray damaged = "[{\"text\":\"kept only here\"}]";
        test::writeFile(path, damaged);
        {
            test::StoreFixture fixture;
            GoalStore& goals = goalSlice(fixture);
            goals.loadGoals();
            const QString loaded = fixture.store().state().statusLine();
            QVERIFY2(loaded.startsWith(QStringLiteral("⚠️ Goals file: 1 unreadable entry skipped, no copy kept")),
                     qPrintable(loaded));
            goals.saveGoal(storeGoal(QStringLiteral("New"), "2026-12-20 00:00"));
            const QString saved = fixture.store().state().statusLine();
            QVERIFY2(saved.startsWith(QStringLiteral("⚠️ Goals not saved (")), qPrintable(saved));
            QCOMPARE(test::readFile(path), damaged);
            QCOMPARE(texts(goals.goals()), QStringList{QStringLiteral("New")});
        }
        QFile::remove(path);
    }

    // A goal typed into the file by hand shows as soon as the file changes, and a change made
    // here before the list read it again applies to what the file holds: nothing is lost.
    void handEditsOfTheFileAreKept()
    {
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        goals.loadGoals();
        goals.saveGoal(storeGoal(QStringLiteral("Ours"), "2026-12-20 00:00"));
        const QString path = GoalStore::goalsFilePath();
        QJsonArray onDisk = QJsonDocument::fromJson(test::readFile(path)).array();
        onDisk.append(typedGoal(QStringLiteral("Typed"), QStringLiteral("2026-12-24")));
        test::writeFile(path, QJsonDocument(onDisk).toJson());
        QTRY_COMPARE(texts(goals.goals()), (QStringList{QStringLiteral("Ours"), QStringLiteral("Typed")}));
        QCOMPARE(goalDay(goals.goals()[1], storeCalendar), QDate(2026, 12, 24));

        onDisk.append(typedGoal(QStringLiteral("Typed too"), QStringLiteral("2026-12-26")));
        test::writeFile(path, QJsonDocument(onDisk).toJson());
        goals.saveGoal(storeGoal(QStringLiteral("Later"), "2026-12-30 00:00"));
        QCOMPARE(texts(goalsOnDisk()),
                 (QStringList{QStringLiteral("Ours"), QStringLiteral("Typed"), QStringLiteral("Typed too"),
                              QStringLiteral("Later")}));
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("Goal saved: Later"));
    }

    // Goals kept in a dotfiles folder and linked into place are the user's: they load, an edit
    // that an editor saves beside the file it leads to shows, and a save keeps the link.
    void aGoalsFileLinkedFromADotfilesFolderIsTheUsers()
    {
        const QString path = GoalStore::goalsFilePath();
        const QString target = test::homeDir() + QStringLiteral("/dotfiles/goals.json");
        test::writeFile(
            target,
            QJsonDocument(QJsonArray{typedGoal(QStringLiteral("Kept"), QStringLiteral("2026-12-24"))}).toJson());
        QFile::remove(path);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(QFile::link(target, path));
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        goals.loadGoals();
        QCOMPARE(texts(goals.goals()), QStringList{QStringLiteral("Kept")});
        QVERIFY(!goals.loadProblem());

        // An editor writes a new file beside the one it replaces.
        const QJsonArray edited{typedGoal(QStringLiteral("Kept"), QStringLiteral("2026-12-24")),
                                typedGoal(QStringLiteral("Typed"), QStringLiteral("2026-12-26"))};
        test::writeFile(target + QStringLiteral(".swp"), QJsonDocument(edited).toJson());
        QCOMPARE(::rename(QFile::encodeName(target + QStringLiteral(".swp")).constData(),
                          QFile::encodeName(target).constData()),
                 0);
        QTRY_COMPARE(texts(goals.goals()), (QStringList{QStringLiteral("Kept"), QStringLiteral("Typed")}));

        goals.saveGoal(storeGoal(QStringLiteral("Ours"), "2026-12-20 00:00"));
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
        RecordFile::Report report;
        QCOMPARE(texts(RecordFile(target).load<Goal>(report)),
                 (QStringList{QStringLiteral("Kept"), QStringLiteral("Typed"), QStringLiteral("Ours")}));
        QCOMPARE(QDir(QFileInfo(path).absolutePath())
                     .entryList({QStringLiteral("*unreadable*")}, QDir::AllEntries | QDir::System),
                 QStringList());
        QFile::remove(path);
    }

    // A due day is a calendar day: set in Berlin, it is the same day read in New York, also
    // from a file an earlier version wrote with Berlin's midnight, and when the zone changes
    // while the goals are loaded.
    void dueDaysStayOnTheirDayAcrossZones()
    {
        {
            test::StoreFixture fixture;
            GoalStore& goals = goalSlice(fixture);
            goals.saveGoal(storeGoal(QStringLiteral("Friday"), "2027-03-05 00:00"));
        }
        QJsonArray onDisk = QJsonDocument::fromJson(test::readFile(GoalStore::goalsFilePath())).array();
        // Written as the day, in the form every reader of the file reads.
        QCOMPARE(onDisk.at(0).toObject().value(QStringLiteral("due")).toString(),
                 QStringLiteral("2027-03-05T00:00:00Z"));
        QJsonObject older = typedGoal(QStringLiteral("Older"), QStringLiteral("2027-03-04T23:00:00Z"));
        onDisk.append(older);
        test::writeFile(GoalStore::goalsFilePath(), QJsonDocument(onDisk).toJson());

        const LocalCalendar newYork = test::calendarIn("America/New_York");
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        fixture.store().clock().setCalendar([newYork] { return newYork; });
        goals.loadGoals();
        QCOMPARE(goals.goals().size(), std::size_t(2));
        for (const Goal& goal : goals.goals())
            QCOMPARE(goalDay(goal, newYork), QDate(2027, 3, 5));
        const LocalCalendar tokyo = test::calendarIn("Asia/Tokyo");
        fixture.store().clock().setCalendar([tokyo] { return tokyo; });
        for (const Goal& goal : goals.goals())
            QCOMPARE(goalDay(goal, tokyo), QDate(2027, 3, 5));
    }

    void projectNamesFallBackToTheFolderName()
    {
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        fixture.store().setCachedFolders({cachedProject(QStringLiteral("Alpha"), std::nullopt)});
        Goal goal = storeGoal(QStringLiteral("G"), "2026-12-20 00:00");
        goal.projects = {QStringLiteral("/gone/beta/"), QStringLiteral("/w/alpha"), QStringLiteral("/w/alpha/")};
        QCOMPARE(goals.goalProjectNames(goal),
                 (QStringList{QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("alpha")}));
    }

    void importsProjectGoalsOnlyOnce()
    {
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        const ProjectGoal a{QStringLiteral("Ten users"), QStringLiteral("2027-01-01T00:00:00Z"), std::nullopt,
                            std::nullopt};
        const ProjectGoal b{QStringLiteral("Release"), QStringLiteral("2027-02-01T00:00:00Z"), std::nullopt,
                            std::nullopt};
        fixture.store().setCachedFolders({cachedProject(QStringLiteral("A"), a),
                                          cachedProject(QStringLiteral("Plain"), std::nullopt),
                                          cachedProject(QStringLiteral("B"), b)});
        goals.importProjectGoalsOnce();
        const std::vector<Goal> imported = goalsOnDisk();
        QCOMPARE(texts(imported), (QStringList{QStringLiteral("Ten users"), QStringLiteral("Release")}));
        QCOMPARE(imported[0].projects, QStringList{QStringLiteral("/w/a")});
        QCOMPARE(imported[1].projects, QStringList{QStringLiteral("/w/b")});

        // With the file there, a second store imports nothing, even with an empty list.
        test::StoreFixture again;
        GoalStore& fresh = goalSlice(again);
        again.store().setCachedFolders(fixture.store().state().cachedFolders);
        test::writeFile(GoalStore::goalsFilePath(), "");
        fresh.importProjectGoalsOnce();
        QVERIFY(fresh.goals().empty());
        QCOMPARE(test::readFile(GoalStore::goalsFilePath()), QByteArray());
    }

    void quickActionsByCaption()
    {
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        const Goal goal = storeGoal(QStringLiteral("G"), "2026-12-01 00:00");
        goals.saveGoal(goal);
        QCOMPARE(GoalActions::offered(goal),
                 (QStringList{QStringLiteral("Reached"), QStringLiteral("+14 Days"), QStringLiteral("Change…")}));
        QVERIFY(GoalActions::run(goals, goal, QStringLiteral("+14 Days")));
        QCOMPARE(goals.goals().front().due, test::localAt(storeCalendar, "2026-12-23 00:00"));
        QVERIFY(GoalActions::run(goals, goal, QStringLiteral("Change…")));
        QCOMPARE(goals.goalSheet()->goal, std::optional(goal));
        const QUuid first = goals.goalSheet()->id;
        QVERIFY(GoalActions::run(goals, goal, QStringLiteral("Change…")));
        QVERIFY(goals.goalSheet()->id != first); // asking again opens the editor anew
        QVERIFY(!GoalActions::run(goals, goal, QStringLiteral("Delete")));
        QVERIFY(GoalActions::run(goals, goals.goals().front(), QStringLiteral("Reached")));
        QVERIFY(goals.goals().front().reached());
        QVERIFY(GoalActions::offered(goals.goals().front()).isEmpty());
    }

    void theSheetRequestNotifiesOnChange()
    {
        test::StoreFixture fixture;
        GoalStore& goals = goalSlice(fixture);
        QSignalSpy changed(&goals, &GoalStore::goalSheetChanged);
        const GoalSheetRequest request;
        goals.setGoalSheet(request);
        goals.setGoalSheet(request);
        QCOMPARE(changed.count(), 1);
        goals.setGoalSheet(std::nullopt);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!goals.goalSheet());
    }
};

TAVRIN_TEST(GoalStoreTest)
#include "GoalStoreTest.moc"
