/*
 * Checks how running coding agents are matched to projects from two sources: processes, by command
 * and working folder, and Codex session logs, by the folder named in their first line. Path,
 * command and log parsing are tested with tables, and the log search with files whose modification
 * times are set by hand. The sampling case joins both sources, using real processes and a log root
 * of its own. Projects and logs lie in temporary folders, so agents that happen to run elsewhere
 * on the machine match no project and do not disturb the result.
 */
#include "Tavrin/Doorman/SessionWatch.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <utime.h>

using namespace tavrin;
using SessionWatch::Project;
using SessionWatch::Session;

namespace {

// A real process whose command line names `program` (a link to sleep), working in `folder`.
class AgentProcess final {
public:
    // Both folders must exist before use: the link's folder before linking, and the working folder
    // before the start. The process is started through the link, so its command line carries the
    // link's path and not that of sleep.
    AgentProcess(const QString& program, const QString& folder)
    {
        QDir().mkpath(QFileInfo(program).path());
        QFile::link(QStringLiteral("/bin/sleep"), program);
        QDir().mkpath(folder);
        m_process.setWorkingDirectory(folder);
        // The argument makes the process last 30 seconds, which bounds its life even if the
        // destructor does not run.
        m_process.start(program, {QStringLiteral("30")});
        QVERIFY(m_process.waitForStarted());
    }
    // Waits after the kill so that the process is gone before its temporary folder is removed and
    // before the QProcess is destroyed.
    ~AgentProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// The second line has no payload, so a reader that looked past the first line would find nothing
// useful there.
void writeLog(const QString& path, const QByteArray& firstLine, const QDateTime& written)
{
    test::writeFile(path, firstLine + "\n{\"more\":1}\n");
    // The times are set after writing, since writing the file would reset them. They hold whole
    // seconds only.
    const utimbuf times{written.toSecsSinceEpoch(), written.toSecsSinceEpoch()};
    QCOMPARE(utime(QFile::encodeName(path).constData(), &times), 0);
}

// Uses the local date, so 10 June 2025 gives root/2025/06/10. Near midnight the UTC date could
// name another folder.
QString dayPath(const QString& root, const QDateTime& day)
{
    return root + day.toLocalTime().date().toString(QStringLiteral("/yyyy/MM/dd"));
}

// Inserts the path without JSON escaping, so it must not contain quotes or backslashes.
QByteArray codexLine(const QString& cwd)
{
    return "{\"payload\":{\"cwd\":\"" + cwd.toUtf8() + "\"}}";
}

} // namespace

class SessionWatchTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void projectOfPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("project");
        QTest::newRow("deepest project wins") << QStringLiteral("/a/b/c/src") << QStringLiteral("/a/b/c");
        QTest::newRow("the project folder itself") << QStringLiteral("/a/b") << QStringLiteral("/a/b");
        // "/a/bc" begins with the text "/a/b" but does not lie below that folder, so a bare prefix
        // comparison would be wrong.
        QTest::newRow("a sibling with the same start") << QStringLiteral("/a/bc") << QString();
        QTest::newRow("a trailing slash is taken as it stands") << QStringLiteral("/a/b/") << QStringLiteral("/a/b");
    }
    void projectOfPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, project);
        const std::vector<Project> projects{{QStringLiteral("/a/b"), QStringLiteral("b")},
                                            {QStringLiteral("/a/b/c"), QStringLiteral("c")}};
        const std::optional<Project> found = SessionWatch::project(path, projects);
        QCOMPARE(found ? found->path : QString(), project);
    }

    void toolOf_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("tool");
        // The last part of this path is only a version number, so the tool has to be recognised by
        // the folders above it.
        QTest::newRow("versioned install")
            << QStringLiteral("/home/u/.local/share/claude/versions/2.0.1") << QStringLiteral("Claude");
        QTest::newRow("named claude") << QStringLiteral("/usr/local/bin/claude") << QStringLiteral("Claude");
        QTest::newRow("Codex in capitals") << QStringLiteral("/opt/Codex") << QStringLiteral("Codex");
        QTest::newRow("bare name") << QStringLiteral("codex") << QStringLiteral("Codex");
        // The name has to match as a whole: "claude-helper" merely starts with a known one.
        QTest::newRow("something else") << QStringLiteral("/usr/bin/claude-helper") << QString();
    }
    void toolOf()
    {
        QFETCH(QString, command);
        QFETCH(QString, tool);
        QCOMPARE(SessionWatch::toolOf(command).value_or(QString()), tool);
    }

    void codexCwd_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("cwd");
        QTest::newRow("first line after blank ones")
            << QByteArray("\n\n{\"payload\":{\"cwd\":\"/w/p\"}}\n") << QStringLiteral("/w/p");
        QTest::newRow("no payload") << QByteArray("{\"cwd\":\"/w/p\"}\n") << QString();
        QTest::newRow("cwd not a string") << QByteArray("{\"payload\":{\"cwd\":3}}\n") << QString();
        // The first line that is not blank decides. The valid second line is not tried once
        // "hello" has failed to parse.
        QTest::newRow("not json") << QByteArray("hello\n{\"payload\":{\"cwd\":\"/w/p\"}}") << QString();
    }
    void codexCwd()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, cwd);
        QTemporaryDir dir;
        test::writeFile(dir.filePath(QStringLiteral("s.jsonl")), content);
        QCOMPARE(SessionWatch::codexCwd(dir.filePath(QStringLiteral("s.jsonl"))).value_or(QString()), cwd);
        QVERIFY(!SessionWatch::codexCwd(dir.filePath(QStringLiteral("missing.jsonl"))));
    }

    // Each file tests one rule, and the refused ones all name q, so a wrongly accepted log would
    // show up as a session of q.
    void codexLogsWithinTheWindow()
    {
        QTemporaryDir root;
        QTemporaryDir work;
        const QString p = work.filePath(QStringLiteral("p"));
        const QString q = work.filePath(QStringLiteral("q"));
        const QString r = work.filePath(QStringLiteral("r"));
        const std::vector<Project> projects{
            {p, QStringLiteral("p")}, {q, QStringLiteral("q")}, {r, QStringLiteral("r")}};
        const QDateTime now = QDateTime::currentDateTime().addSecs(-5);
        // Exactly 600 seconds old, which still lies within the window of 600; the next file, at
        // 601, does not. The folder p/src is attributed to p.
        writeLog(dayPath(root.path(), now) + QStringLiteral("/a.jsonl"), codexLine(p + QStringLiteral("/src")),
                 now.addSecs(-600));
        writeLog(dayPath(root.path(), now) + QStringLiteral("/b.jsonl"), codexLine(q), now.addSecs(-601));
        // Fresh enough, but refused for its ending, which is .json and not .jsonl.
        writeLog(dayPath(root.path(), now) + QStringLiteral("/c.json"), codexLine(q), now);
        // A session that crossed midnight still writes into yesterday's folder.
        writeLog(dayPath(root.path(), now.addDays(-1)) + QStringLiteral("/d.jsonl"), codexLine(r), now.addSecs(-10));
        // Written just 10 seconds ago, yet not found: only the folders of today and yesterday
        // count, whatever the file's own time.
        writeLog(dayPath(root.path(), now.addDays(-2)) + QStringLiteral("/e.jsonl"), codexLine(q), now.addSecs(-10));
        const std::vector<Session> found = SessionWatch::codexLogSessions(projects, now, 600, root.path());
        QCOMPARE(found,
                 (std::vector<Session>{{QStringLiteral("Codex"), p, QStringLiteral("p")},
                                       {QStringLiteral("Codex"), r, QStringLiteral("r")}}));
    }

    void sampleFindsRunningAgentsByCommandAndFolder()
    {
        QTemporaryDir work;
        QTemporaryDir codexRoot;
        const QString alpha = work.filePath(QStringLiteral("Alpha"));
        const QString beta = work.filePath(QStringLiteral("beta"));
        const QString tools = work.filePath(QStringLiteral("tools"));
        // This process and the next both run Claude within Alpha, one in a subfolder, and must
        // come out as a single session.
        const AgentProcess claude(tools + QStringLiteral("/claude/versions/2.1.0"), alpha + QStringLiteral("/src"));
        const AgentProcess claudeAgain(tools + QStringLiteral("/bin/claude"), alpha);
        const AgentProcess codex(tools + QStringLiteral("/bin/Codex"), beta);
        // A known tool in a folder that belongs to no project, so it must be left out.
        const AgentProcess elsewhere(tools + QStringLiteral("/other/codex"), work.filePath(QStringLiteral("unknown")));
        // Codex in alpha only through its log; codex in beta both ways.
        const QDateTime now = QDateTime::currentDateTime();
        writeLog(dayPath(codexRoot.path(), now) + QStringLiteral("/x.jsonl"), codexLine(alpha), now.addSecs(-30));
        writeLog(dayPath(codexRoot.path(), now) + QStringLiteral("/y.jsonl"), codexLine(beta), now.addSecs(-30));
        const std::vector<Project> projects{{beta, QStringLiteral("beta")}, {alpha, QStringLiteral("Alpha")}};

        std::vector<Session> found = SessionWatch::sample(projects, now, codexRoot.path());
        const auto byText = [](const Session& a, const Session& b) {
            return a.tool + a.projectPath < b.tool + b.projectPath;
        };
        // Sorted by tool and then path, so the test does not depend on the order in which
        // processes and logs are found.
        std::sort(found.begin(), found.end(), byText);
        QCOMPARE(found,
                 (std::vector<Session>{{QStringLiteral("Claude"), alpha, QStringLiteral("Alpha")},
                                       {QStringLiteral("Codex"), alpha, QStringLiteral("Alpha")},
                                       {QStringLiteral("Codex"), beta, QStringLiteral("beta")}}));
    }

    // Five sessions make three groups, ordered by name although zeta comes first in the input.
    // Each group lists a tool once and in sorted order: Alpha's two Claude sessions give one
    // entry, and zeta gives Claude before Codex.
    void groupsAndOverlaps()
    {
        const std::vector<Session> sessions{{QStringLiteral("Codex"), QStringLiteral("/z"), QStringLiteral("zeta")},
                                            {QStringLiteral("Claude"), QStringLiteral("/a"), QStringLiteral("Alpha")},
                                            {QStringLiteral("Claude"), QStringLiteral("/z"), QStringLiteral("zeta")},
                                            {QStringLiteral("Claude"), QStringLiteral("/b"), QStringLiteral("beta")},
                                            {QStringLiteral("Claude"), QStringLiteral("/a"), QStringLiteral("Alpha")}};
        const auto groups = SessionWatch::byProject(sessions);
        QCOMPARE(groups.size(), 3U);
        QCOMPARE(groups.at(0).name, QStringLiteral("Alpha"));
        QCOMPARE(groups.at(0).tools, QStringList{QStringLiteral("Claude")});
        QCOMPARE(groups.at(1).name, QStringLiteral("beta"));
        QCOMPARE(groups.at(2).tools, (QStringList{QStringLiteral("Claude"), QStringLiteral("Codex")}));
        // An overlap needs two different tools in one project. Alpha has two sessions but both are
        // Claude, so only zeta is reported.
        QCOMPARE(SessionWatch::overlaps(sessions),
                 (std::vector<Project>{{QStringLiteral("/z"), QStringLiteral("zeta")}}));
    }
};

TAVRIN_TEST(SessionWatchTest)
#include "SessionWatchTest.moc"
