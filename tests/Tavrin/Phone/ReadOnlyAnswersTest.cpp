#include "Tavrin/Phone/ReadOnlyAnswers.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

Feierabend::Entry projectEntry(const QString& name, qint64 uncommitted)
{
    Feierabend::Entry entry;
    entry.name = name;
    entry.uncommitted = uncommitted;
    entry.unpushed = 0;
    entry.stashes = 0;
    return entry;
}

ClaudeUsage::Reading reading(ClaudeUsage::Window window, double percent, const QDateTime& resetsAt)
{
    ClaudeUsage::Reading made;
    made.window = window;
    made.percent = percent;
    made.resetsAt = resetsAt;
    return made;
}

Abraeumer::Server runningServer(const QString& project, const QString& name, int port)
{
    Abraeumer::Server made;
    made.name = name;
    made.projectName = project;
    made.ports = {port};
    return made;
}

} // namespace

class ReadOnlyAnswersTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theEndOfDayNamesWhatIsOpen()
    {
        QCOMPARE(ReadOnlyAnswers::endOfDay(std::nullopt, QStringLiteral("desk")),
                 QStringLiteral("End-of-day check on desk: no result."));
        Feierabend::Report report;
        QCOMPARE(ReadOnlyAnswers::endOfDay(report, QStringLiteral("desk")),
                 QStringLiteral("End-of-day check on desk: nothing touched today, nothing open."));
        report.entries = {projectEntry(QStringLiteral("atlas"), 0)};
        QCOMPARE(ReadOnlyAnswers::endOfDay(report, QStringLiteral("desk")),
                 QStringLiteral("End-of-day check on desk: everything saved (1 projects)."));
        report.entries.clear();
        for (int i = 1; i <= 8; ++i)
            report.entries.push_back(projectEntry(QStringLiteral("p%1").arg(i), 1));
        const QString eight = ReadOnlyAnswers::endOfDay(report, QStringLiteral("desk"));
        QVERIFY(eight.startsWith(QStringLiteral("End-of-day check on desk: p1: 1 file not committed · p2: ")));
        QVERIFY(eight.endsWith(QStringLiteral("p6: 1 file not committed")));
    }

    void theLimitsPutTheFiveHourWindowFirst()
    {
        const QDateTime now = QDateTime::currentDateTime();
        ClaudeUsage::Limits claude;
        claude.readings = {reading(ClaudeUsage::Window::sevenDay, 61.2, now.addDays(3)),
                           reading(ClaudeUsage::Window::fiveHour, 42.5, now.addSecs(60))};
        const QString time = ReadOnlyAnswers::resetLabel(now.addSecs(60), now);
        QCOMPARE(ReadOnlyAnswers::limits(claude, std::nullopt, QStringLiteral("desk"), now),
                 QStringLiteral("Claude: 5 h 43% (resets ") + time + QStringLiteral(") · week 61%."));
        ClaudeUsage::Limits codex;
        codex.readings = {reading(ClaudeUsage::Window::sevenDay, 10, now.addDays(2))};
        QVERIFY(ReadOnlyAnswers::limits(claude, codex, QStringLiteral("desk"), now)
                    .endsWith(QStringLiteral("week 61%. Codex: week 10%.")));
        QCOMPARE(ReadOnlyAnswers::limits(std::nullopt, ClaudeUsage::Limits{}, QStringLiteral("desk"), now),
                 QStringLiteral("desk has no limit numbers right now."));
        QVERIFY(ReadOnlyAnswers::resetLabel(now.addDays(1), now).startsWith(QStringLiteral("tomorrow ")));
    }

    void whatRunsListsSessionsThenServers()
    {
        const std::vector<SessionWatch::Session> sessions{
            {QStringLiteral("Codex"), QStringLiteral("/p/b"), QStringLiteral("beta")},
            {QStringLiteral("Claude"), QStringLiteral("/p/a"), QStringLiteral("alpha")},
            {QStringLiteral("Claude"), QStringLiteral("/p/a"), QStringLiteral("alpha")},
            {QStringLiteral("Claude"), QStringLiteral("/p/b"), QStringLiteral("beta")}};
        Abraeumer::Snapshot running;
        for (int i = 0; i < 7; ++i)
            running.servers.push_back(runningServer(QStringLiteral("web"), QStringLiteral("vite"), 5170 + i));
        running.containers.resize(1);
        running.simulators.resize(3);
        const QString text = ReadOnlyAnswers::running(sessions, running, QStringLiteral("desk"));
        QVERIFY(
            text.startsWith(QStringLiteral("Running on desk: alpha: Claude · beta: Claude + Codex · web: vite :5170")));
        QVERIFY(text.contains(QStringLiteral(":5175 · 1 container · 3 simulators.")));
        QVERIFY(!text.contains(QStringLiteral(":5176")));
        QVERIFY(text.endsWith(QStringLiteral("To stop one, say “Stop servers <project>”.")));

        Abraeumer::Snapshot containersOnly;
        containersOnly.containers.resize(2);
        QCOMPARE(ReadOnlyAnswers::running({}, containersOnly, QStringLiteral("desk")),
                 QStringLiteral("Running on desk: 2 containers"));
        QCOMPARE(ReadOnlyAnswers::running({}, std::nullopt, QStringLiteral("desk")),
                 QStringLiteral("Nothing is running on desk right now."));
    }
};

TAVRIN_TEST(ReadOnlyAnswersTest)
#include "ReadOnlyAnswersTest.moc"
