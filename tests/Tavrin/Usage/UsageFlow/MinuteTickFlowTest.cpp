#include "Tavrin/AI/ClaudeUsage.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/Tavrin/Usage/Tokens/TranscriptFixture.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Window;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

QDateTime tickNow()
{
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

void recordTickLimits(double fiveHour, const QDateTime& now)
{
    test::writeFileAt(ClaudeUsage::limitsFilePath(),
                      test::claudeLimitsFile({{Window::fiveHour, fiveHour, now.addSecs(7200), now.addSecs(-60)},
                                              {Window::sevenDay, 30, now.addSecs(302400), now.addSecs(-60)}}));
}

// A running Claude Code session of this test's process (alive while the test runs).
void writeTickSession(const QString& folder, const QString& status, qint64 minutesAgo)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QJsonObject session{{u"pid"_qs, qint64(QCoreApplication::applicationPid())},
                              {u"sessionId"_qs, u"deploy"_qs},
                              {u"name"_qs, u"deploy"_qs},
                              {u"cwd"_qs, u"/home/me/dev/shop"_qs},
                              {u"status"_qs, status},
                              {u"entrypoint"_qs, u"cli"_qs},
                              {u"startedAt"_qs, double(now - 3 * 3600000)},
                              {u"statusUpdatedAt"_qs, double(now - minutesAgo * 60000)}};
    test::writeFile(folder + u"/deploy.json"_qs, QJsonDocument(session).toJson());
}

void appendTickTokens(const QString& cwd, const QString& id, qint64 input)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    test::appendTo(test::homeDir() + u"/.claude/projects/-shop/session.jsonl"_qs,
                   test::AssistantLine{id, stamp, input, 0, u"claude-sonnet-4-5"_qs, cwd}.bytes());
}

} // namespace

// The minute tick in the real program: the agents' limits are read with the main window
// closed, and with it open the sessions and the token count follow while nothing is clicked.
// The tick runs every 1.5 s here (WIBBELT_MINUTE_TICK_MS); the daily check starts it 20 s after
// launch, as it does for the user.
class MinuteTickFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        qunsetenv("BRUMMHOLT_TRANSCRIPTS_DIR");
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup()
    {
        m_flow->reset();
        QFile::remove(ClaudeUsage::limitsFilePath());
        QDir(test::homeDir() + u"/.claude"_qs).removeRecursively();
    }

    void limitsAreReadWithTheWindowClosed()
    {
        recordTickLimits(72, tickNow());
        RunningApp& app = m_flow->prepare(RunningApp::Options{
            .repositories = {u"atlas"_qs}, .environment = {{u"WIBBELT_MINUTE_TICK_MS"_qs, u"1500"_qs}}});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QCOMPARE(app.snapshot().value(u"claude.five_hour"_qs), u"-"_qs); // nothing read at launch
        QVERIFY2(app.waitForState(u"claude.five_hour"_qs, test::valueIs(u"72"_qs), 40000),
                 qPrintable(app.lastState(u"claude.five_hour"_qs)));
        // Each pass reads again: a new reading arrives without the window.
        recordTickLimits(81, tickNow());
        QVERIFY(app.waitForState(u"claude.five_hour"_qs, test::valueIs(u"81"_qs), 10000));
        QVERIFY(!test::shows(app, test::windowOfClass(u"tavrin::MainWindowView"_qs)));
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    void sessionsAndTokensFollowWithTheWindowOpen()
    {
        QTemporaryDir sessions;
        writeTickSession(sessions.path(), u"waiting"_qs, 42);
        RunningApp& app = m_flow->prepare(
            RunningApp::Options{.repositories = {u"shop"_qs},
                                .environment = {{u"WIBBELT_MINUTE_TICK_MS"_qs, u"1500"_qs},
                                                {u"BRUMMHOLT_SESSIONS_DIR"_qs, sessions.path()}}});
        const QString shop = app.projectPath(u"shop"_qs);
        appendTickTokens(shop, u"m1"_qs, 1000);
        QVERIFY2(app.start(), qPrintable(app.error()));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"sessions"_qs}}).success);
        QVERIFY(app.waitForState(u"sessions.list"_qs, test::valueIs(u"deploy:waiting"_qs)));
        // The session turns busy; nothing is clicked, the tick reads it.
        writeTickSession(sessions.path(), u"busy"_qs, 0);
        QVERIFY2(app.waitForState(u"sessions.list"_qs, test::valueIs(u"deploy:busy"_qs), 40000),
                 qPrintable(app.lastState(u"sessions.list"_qs)));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"claude:tokens"_qs}}).success);
        QVERIFY(app.waitForState(u"claude.tokensToday"_qs, test::valueIs(u"1000"_qs)));
        // Messages arrive; the tick counts them and the open page says so.
        appendTickTokens(shop, u"m2"_qs, 500);
        QVERIFY2(app.waitForState(u"claude.tokensToday"_qs, test::valueIs(u"1500"_qs), 20000),
                 qPrintable(app.lastState(u"claude.tokensToday"_qs)));
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) { return node.label && node.label->startsWith(u"counted "_qs); }));
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(MinuteTickFlowTest)

#include "MinuteTickFlowTest.moc"
