#include "Tavrin/Goals/Goal.h"
#include "Tavrin/Goals/GoalStore.h"
#include "common/Locations.h"
#include "common/RecordFile.h"
#include "tests/support/AppLog.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The bundle of the program the flows start: the test bundle, since goals are set through the
// bridge.
QString programBundle()
{
    return locations::releaseBundleIdentifier() + QStringLiteral(".rovivotest");
}

// The goals as the program wrote them, read with the program's own reader.
std::vector<Goal> programGoals(RecordFile::Report& report)
{
    locations::setBundleIdentifier(programBundle());
    const QString path = GoalStore::goalsFilePath();
    locations::setBundleIdentifier(std::nullopt);
    return RecordFile(path).load<Goal>(report);
}

// What brummholt-mcp's project tool says of `project`, the server reading the settings and
// goals of the program's bundle.
QString serverOnProject(const QString& project)
{
    QProcess server;
    server.start(test::buildDir() + u"/brummholt_mcp/brummholt-mcp"_qs, {u"--domain"_qs, programBundle()});
    if (!server.waitForStarted(10000))
        return u"the server did not start"_qs;
    const QJsonObject call{
        {u"jsonrpc"_qs, u"2.0"_qs},
        {u"id"_qs, 1},
        {u"method"_qs, u"tools/call"_qs},
        {u"params"_qs,
         QJsonObject{{u"name"_qs, u"get_project"_qs}, {u"arguments"_qs, QJsonObject{{u"project"_qs, project}}}}}};
    server.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n');
    server.closeWriteChannel();
    if (!server.waitForFinished(30000))
        return u"the server did not answer"_qs;
    return QString::fromUtf8(server.readAllStandardOutput()) + QString::fromUtf8(server.readAllStandardError());
}

} // namespace

// Goals set through the real program's bridge land in the goals file, which brummholt-mcp reads.
class GoalFlowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::offscreen);
        QVERIFY(m_flow->ready());
    }

    void cleanup() { m_flow->reset(); }

    void theServerReadsTheGoalsTheProgramWrites()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = {u"atlas"_qs, u"beacon"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        // The server lists the projects that have a record: the quick scan writes them.
        QVERIFY(app.action(u"triage"_qs).success);
        for (const QString& name : {u"atlas"_qs, u"beacon"_qs})
            QVERIFY2(app.waitForState(u"project."_qs + name, test::valueHas(u"score=72 tier="_qs), 30000),
                     qPrintable(app.lastState(u"project."_qs + name)));

        QCOMPARE(app.action(u"goalSet"_qs, {{u"text"_qs, u"   "_qs}}).message, u"goalSet needs text"_qs);
        QVERIFY(
            app.action(u"goalSet"_qs,
                       {{u"text"_qs, u"Ten paying customers"_qs}, {u"days"_qs, u"10"_qs}, {u"project"_qs, u"atlas"_qs}})
                .success);
        QVERIFY(app.action(u"goalSet"_qs, {{u"text"_qs, u"Docs online"_qs}, {u"project"_qs, u"beacon"_qs}}).success);
        QVERIFY(app.waitForState(u"goals.set"_qs, test::valueIs(u"2"_qs)));
        QCOMPARE(app.lastState(u"goals.texts"_qs), u"Ten paying customers|Docs online"_qs);
        QCOMPARE(app.lastState(u"goals.overdue"_qs), QString());

        // The file as the program wrote it, read with the program's own reader.
        RecordFile::Report report;
        const std::vector<Goal> goals = programGoals(report);
        QVERIFY2(report.clean(), qPrintable(report.summary()));
        QCOMPARE(goals.size(), std::size_t(2));
        QCOMPARE(goals[0].projects, QStringList{app.projectPath(u"atlas"_qs)});
        const QString due = QLocale(QLocale::English, QLocale::UnitedStates)
                                .toString(goals[0].due.toLocalTime(), QStringLiteral("MMM d, yyyy"));

        const QString atlas = serverOnProject(u"atlas"_qs);
        QVERIFY2(atlas.contains(u"- Goal: Ten paying customers by "_qs + due), qPrintable(atlas));
        QVERIFY2(serverOnProject(u"beacon"_qs).contains(u"- Goal: Docs online by "_qs), "beacon's goal is missing");

        // The calendar of the real program shows them; the sheet for a project's new goal opens.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"ziele"_qs}, {u"select"_qs, u"calendar"_qs}}).success);
        QVERIFY(app.waitForState(u"main.selection"_qs, test::valueIs(u"calendar"_qs)));
        QVERIFY(!m_flow->screenshot(u"GoalFlow-Calendar"_qs).isNull());
        const ActionResult sheet = app.action(u"goalSheet"_qs, {{u"project"_qs, u"atlas"_qs}});
        QVERIFY(sheet.success);
        QCOMPARE(sheet.message, u"goal sheet open"_qs);

        // A reached goal is no longer the project's goal; extending moves the other one.
        QCOMPARE(app.action(u"goalReached"_qs, {{u"text"_qs, u"Nothing like it"_qs}}).message, u"goal not found"_qs);
        QVERIFY(app.action(u"goalReached"_qs, {{u"text"_qs, u"Ten paying customers"_qs}}).success);
        QVERIFY(app.action(u"goalExtend"_qs, {{u"text"_qs, u"Docs online"_qs}}).success);
        QVERIFY(app.waitForState(u"goals.set"_qs, test::valueIs(u"1"_qs)));
        const QString reached = serverOnProject(u"atlas"_qs);
        QVERIFY2(reached.contains(u"# atlas"_qs) && !reached.contains(u"- Goal:"_qs), qPrintable(reached));
        const std::vector<Goal> after = programGoals(report);
        QVERIFY(after[0].reached());
        QCOMPARE(after[1].due.toLocalTime().date(), goals[1].due.toLocalTime().date().addDays(14));
    }

    // A goal the program could not write is answered as not saved, and the calendar the toolbar's
    // Goals opens and the Goals tile say so rather than show it as set.
    void aGoalNotSavedShowsAsNotSavedOnTheCalendar()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        locations::setBundleIdentifier(programBundle());
        const QString folder = QFileInfo(GoalStore::goalsFilePath()).absolutePath();
        locations::setBundleIdentifier(std::nullopt);
        // A file where the support folder should be: the goals file cannot be written.
        QDir().mkpath(folder);
        QVERIFY(QDir().rename(folder, folder + u".kept"_qs));
        test::writeFile(folder, "in the way");
        const ActionResult refused = app.action(u"goalSet"_qs, {{u"text"_qs, u"G2-new"_qs}, {u"days"_qs, u"5"_qs}});
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().rename(folder + u".kept"_qs, folder));
        QVERIFY2(!refused.success && refused.message.startsWith(u"Goal not saved"_qs), qPrintable(refused.message));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"ziele"_qs}, {u"select"_qs, u"calendar"_qs}}).success);
        QVERIFY(app.waitForState(u"main.selection"_qs, test::valueIs(u"calendar"_qs)));
        // On the calendar's side, not only on the status line; and on the sidebar's tile.
        const auto side = [](const UITopologyNode& node) { return node.accessibilityID == u"calendarSide"_qs; };
        QVERIFY2(app.waitForChild(side,
                                  [](const UITopologyNode& node) {
                                      return node.label.value_or(QString()).startsWith(u"⚠️ Goals not saved ("_qs);
                                  }),
                 "the calendar shows the lost goal as set");
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) { return node.label == u"Goals, not saved"_qs; }),
                 "the Goals tile shows the lost goal as set");
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // A goals file an editor saved with a byte-order mark in front shows its goals, and the
    // program keeps no copy of it aside as if it were unreadable.
    void aGoalsFileWithAByteOrderMarkShowsItsGoals()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        RunningApp& app = m_flow->prepare(options);
        QJsonArray goals;
        for (const QString& text : {u"Ship the beta"_qs, u"Ten paying customers"_qs}) {
            Goal goal;
            goal.text = text;
            goal.due = QDateTime(QDate(2030, 6, 1), QTime(0, 0));
            goal.setAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
            goals.append(goal.toJson());
        }
        locations::setBundleIdentifier(programBundle());
        const QString path = GoalStore::goalsFilePath();
        locations::setBundleIdentifier(std::nullopt);
        test::writeFile(path, "\xEF\xBB\xBF" + Goal::fileBytes(goals));
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY2(app.waitForState(u"goals.set"_qs, test::valueIs(u"2"_qs)), qPrintable(app.lastState(u"status"_qs)));
        QCOMPARE(app.lastState(u"goals.texts"_qs), u"Ship the beta|Ten paying customers"_qs);
        QVERIFY2(!app.lastState(u"status"_qs).contains(u"Goals file"_qs), qPrintable(app.lastState(u"status"_qs)));
        const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                      .entryList({QFileInfo(path).fileName() + u".unreadable-*"_qs}, QDir::Files);
        QCOMPARE(aside, QStringList());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // A goals file that is a FIFO neither holds up the start nor is read or copied: it is set
    // aside by a rename, the program says so, and the next goal is saved in a file of its own.
    void aGoalsFileThatIsAFifoIsSetAsideAtStart()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        RunningApp& app = m_flow->prepare(options);
        locations::setBundleIdentifier(programBundle());
        const QString path = GoalStore::goalsFilePath();
        locations::setBundleIdentifier(std::nullopt);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const bool started = app.start();
        if (!started) // a reader stuck in the FIFO's open goes on once a writer came and went
            ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
        QVERIFY2(started, qPrintable(app.error()));
        const QString said = QFileInfo(path).fileName() + u": file unreadable, kept as "_qs + QFileInfo(path).fileName()
            + u".unreadable-"_qs;
        QTRY_VERIFY2_WITH_TIMEOUT(test::appLogText().contains(said), qPrintable(test::appLogText().right(2000)), 20000);
        const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                      .entryList({QFileInfo(path).fileName() + u".unreadable-*"_qs},
                                                 QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        struct stat moved {};
        QCOMPARE(::lstat(QFile::encodeName(QFileInfo(path).absolutePath() + u'/' + aside.front()).constData(), &moved),
                 0);
        QVERIFY(S_ISFIFO(moved.st_mode)); // the FIFO itself, renamed
        QVERIFY(app.action(u"goalSet"_qs, {{u"text"_qs, u"Docs online"_qs}}).success);
        QVERIFY(app.waitForState(u"goals.set"_qs, test::valueIs(u"1"_qs)));
        RecordFile::Report report;
        const std::vector<Goal> goals = programGoals(report);
        QVERIFY2(report.clean(), qPrintable(report.summary()));
        QCOMPARE(goals.size(), std::size_t(1));
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // To-dos added and ticked through the bridge reach the snapshot; bad input is refused.
    void toDosThroughTheBridge()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs; // adding and ticking are test-bundle actions
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QCOMPARE(app.action(u"todoAdd"_qs).message, u"todoAdd needs the rovivotest bundle and text"_qs);
        const ActionResult today = app.action(u"todoAdd"_qs,
                                              {{u"text"_qs, u"Write the release notes"_qs}, {u"days"_qs, u"0"_qs}});
        QVERIFY(today.success);
        const QUuid id(today.message);
        QVERIFY2(!id.isNull(), qPrintable(today.message));
        QVERIFY(app.action(u"todoAdd"_qs, {{u"text"_qs, u"Some day: a logo"_qs}}).success);
        QVERIFY(app.waitForState(u"todos.open"_qs, test::valueIs(u"2"_qs)));
        QCOMPARE(app.lastState(u"todos.due"_qs), u"1"_qs);

        QCOMPARE(app.action(u"todoDone"_qs, {{u"id"_qs, u"not-an-id"_qs}}).message,
                 u"todoDone needs the rovivotest bundle and id"_qs);
        const ActionResult unknown = app.action(u"todoDone"_qs,
                                                {{u"id"_qs, QUuid::createUuid().toString(QUuid::WithoutBraces)}});
        QVERIFY(unknown.success);
        QCOMPARE(unknown.message, u"2 open"_qs);
        QCOMPARE(app.action(u"todoDone"_qs, {{u"id"_qs, today.message}}).message, u"1 open"_qs);
        QVERIFY(app.waitForState(u"todos.due"_qs, test::valueIs(u"0"_qs)));
        QCOMPARE(app.lastState(u"todos.open"_qs), u"1"_qs);

        const ActionResult sheet = app.action(u"todoSheet"_qs, {{u"text"_qs, u"Call the printer"_qs}});
        QVERIFY(sheet.success);
        QCOMPARE(sheet.message, u"shown"_qs);
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(GoalFlowsTest)
#include "GoalFlowsTest.moc"
