#include "Tavrin/Records/ProjectScanner.h"
#include "tests/support/AppLog.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/McpCall.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::HostileRepos;
using test::RunningApp;

namespace {

QJsonObject gitFactsOf(const QString& projectPath)
{
    return QJsonDocument::fromJson(test::readFile(ProjectScanner::recordPath(projectPath)))
        .object()
        .value(u"git"_qs)
        .toObject();
}

} // namespace

// The real program and the MCP server over a watch folder of repositories whose own .git names a
// program for every key and hook git has (tests/support/HostileRepos.h): the maintenance pass
// with its scan, End of Day, the look-alike check, the leftovers' survey and the server's
// listing run none of them, and still read every figure right.
class HostileRepoFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::offscreen);
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void noProgramOfARepositoryRuns()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{});
        // Committed now: End of Day looks at the projects touched today.
        const HostileRepos repos(app.watchFolder(), app.home() + u"/hostile-markers"_qs,
                                 QDateTime::currentDateTimeUtc());
        // A linked worktree of the planted repository, made without its hooks, for the survey.
        test::run(u"git"_qs,
                  {u"-c"_qs, u"core.hooksPath=/dev/null"_qs, u"-c"_qs, u"core.fsmonitor=false"_qs, u"-C"_qs,
                   repos.planted(), u"worktree"_qs, u"add"_qs, u"-q"_qs, u"-b"_qs, u"fix"_qs,
                   app.watchFolder() + u"/planted-fix"_qs});
        // A repository git cannot run in: its configuration names more filter drivers than the
        // listing takes.
        const QString unlistable = app.watchFolder() + u"/unlistable"_qs;
        test::run(u"git"_qs, {u"init"_qs, u"-q"_qs, unlistable});
        test::HostileRepos::overfillDriverListing(unlistable);
        QVERIFY2(app.start(), qPrintable(app.error()));

        QVERIFY(app.action(u"maintenanceTick"_qs).success);
        QVERIFY2(app.waitForState(
                     u"maintenance.lastDailyRun"_qs, [](const QString& v) { return v != u"-"; }, 60000),
                 qPrintable(app.lastState(u"maintenance.lastDailyRun"_qs)));
        QCOMPARE(repos.ran(), QStringList{});
        const QJsonObject planted = gitFactsOf(repos.planted());
        QCOMPARE(planted.value(u"is_repo"_qs).toBool(), true);
        QCOMPARE(planted.value(u"last_commit_message"_qs).toString(), HostileRepos::plantedSubject());
        QCOMPARE(planted.value(u"last_commit_author"_qs).toString(), HostileRepos::plantedAuthor());
        QCOMPARE(planted.value(u"current_branch"_qs).toString(), u"main"_qs);
        QCOMPARE(planted.value(u"total_commits"_qs).toInt(), 2);
        QCOMPARE(planted.value(u"uncommitted_files_count"_qs).toInt(), 0);
        const QJsonObject filtered = gitFactsOf(repos.filtered());
        QCOMPARE(filtered.value(u"last_commit_message"_qs).toString(), HostileRepos::filteredSubject());
        QCOMPARE(filtered.value(u"uncommitted_files_count"_qs).toInt(), 1);
        QCOMPARE(filtered.value(u"has_uncommitted_changes"_qs).toBool(), true);
        QCOMPARE(gitFactsOf(repos.withSubmodule()).value(u"uncommitted_files_count"_qs).toInt(), 0);
        const QJsonObject submodules = gitFactsOf(repos.withSubmodules());
        QCOMPARE(submodules.value(u"has_uncommitted_changes"_qs).toBool(), true);
        QCOMPARE(submodules.value(u"uncommitted_files_count"_qs).toInt(), HostileRepos::submoduleNames().size());
        // No figure of a git that could not run, and the words say why.
        QVERIFY2(!gitFactsOf(unlistable).contains(u"is_repo"_qs),
                 test::readFile(ProjectScanner::recordPath(unlistable)).constData());
        QVERIFY2(test::appLogText().contains(u"git could not run in "_qs + unlistable + u" ("_qs),
                 qPrintable(test::appLogText().right(3000)));

        const ActionResult evening = app.action(u"eveningCheck"_qs);
        QVERIFY2(evening.success, qPrintable(evening.message));
        QCOMPARE(repos.ran(), QStringList{});
        const QString open = app.snapshot().value(u"evening.open"_qs);
        QVERIFY2(open.contains(u"filtered: 1 file not committed"_qs), qPrintable(open));
        QVERIFY2(open.contains(u"with-submodules: 4 files not committed"_qs), qPrintable(open));
        QVERIFY2(!open.contains(u"planted: 1 file"_qs) && !open.contains(u"Git state unknown"_qs), qPrintable(open));

        const ActionResult lookAlikes = app.action(u"doormanCheck"_qs);
        QVERIFY2(lookAlikes.success, qPrintable(lookAlikes.message));
        QCOMPARE(repos.ran(), QStringList{});
        // The new folder git cannot run in has no first commit to tell: the check says so (on the
        // status line, which later messages replace, and in the log).
        const QString doormanSaid = u"tavrin.doorman: git could not run in "_qs + unlistable + u" ("_qs;
        QTRY_VERIFY2_WITH_TIMEOUT(test::appLogText().contains(doormanSaid), qPrintable(test::appLogText().right(1500)),
                                  20000);

        const ActionResult survey = app.action(u"devSpaceScan"_qs);
        QVERIFY2(survey.success, qPrintable(survey.message));
        QVERIFY2(app.waitForState(
                     u"diskoffers"_qs, [](const QString& value) { return value.contains(u"worktree:"_qs); }, 60000),
                 qPrintable(app.lastState(u"diskoffers"_qs)));
        QVERIFY2(app.lastState(u"diskoffers"_qs).contains(u"planted-fix"_qs),
                 qPrintable(app.lastState(u"diskoffers"_qs)));
        QCOMPARE(repos.ran(), QStringList{});

        const test::McpAnswer listed = test::callMcpTool(u"list_projects"_qs);
        QVERIFY(listed.ended);
        QVERIFY2(listed.output.contains(u"planted"_qs) && listed.output.contains(u"filtered"_qs),
                 qPrintable(listed.output + listed.errorOutput));
        QCOMPARE(repos.ran(), QStringList{});
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(HostileRepoFlowTest)
#include "HostileRepoFlowTest.moc"
