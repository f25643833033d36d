#include "Tavrin/AI/ClaudeUsage.h"
#include "common/Dates.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Reading;
using ClaudeUsage::Window;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

QDateTime flowNow()
{
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

// Claude Code's limits file as a session left it: the five-hour window at `fiveHour`.
void recordClaude(double fiveHour, const QDateTime& capturedAt, qint64 resetIn)
{
    test::writeFileAt(ClaudeUsage::limitsFilePath(),
                      test::claudeLimitsFile({{Window::fiveHour, fiveHour, capturedAt.addSecs(resetIn), capturedAt},
                                              {Window::sevenDay, 40, capturedAt.addDays(3), capturedAt}}));
}

// The sidebar's machine tile, whose badge shows a tight Claude limit.
test::NodeMatch machineTile(const QString& badge)
{
    return [badge](const UITopologyNode& node) {
        return node.metadata.value(u"class"_qs) == u"tavrin::SidebarTile"_qs
            && node.label == u"This Computer, "_qs + badge;
    };
}

} // namespace

// The agents' limits in the real program, read from recorded files: showing the main window
// reads both agents' limits into the snapshot and the machine tile's badge, a refresh through
// the bridge follows a new reading, a sharp drop before the announced reset counts as an early
// reset, and free resets are noted and used.
class LimitFlowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup()
    {
        m_flow->reset();
        QFile::remove(ClaudeUsage::limitsFilePath());
        QDir(test::homeDir() + u"/.codex"_qs).removeRecursively();
    }

    void theWindowShowsBothAgentsLimits()
    {
        const QDateTime now = flowNow();
        recordClaude(85, now.addSecs(-60), 3600);
        test::writeCodexLog(test::homeDir(),
                            test::codexLogLine({Window::fiveHour, 20, now.addSecs(7200), now.addSecs(-30)},
                                               {Window::sevenDay, 72.4, now.addDays(4), now.addSecs(-30)}),
                            now.addSecs(-30));
        QVERIFY2(m_flow->start(QStringList{u"atlas"_qs}), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}}).success);
        QVERIFY(app.waitForState(u"claude.five_hour"_qs, [](const QString& value) { return value == u"85"_qs; }));
        QCOMPARE(app.lastState(u"claude.seven_day"_qs), u"40"_qs);
        // Codex's logs are read after Claude's file.
        QVERIFY(app.waitForState(u"codex.limit"_qs, [](const QString& value) { return value == u"72 seven_day"_qs; }));
        QCOMPARE(app.lastState(u"claude.tight"_qs), u"false"_qs);
        // A limit under 95 % yields to this machine's own critical disk or memory, which the test
        // does not control: a nearly full test machine shows that first.
        QVERIFY(app.waitForState(u"disk.level"_qs, [](const QString& value) { return value != u"-"_qs; }));
        const bool machineCritical = app.lastState(u"disk.level"_qs) == u"critical"_qs
            || app.lastState(u"disk.memoryPressure"_qs) == u"critical"_qs;
        QVERIFY(app.waitForNode(machineTile(machineCritical ? u"critical"_qs : u"Claude 85%"_qs)));
        QVERIFY(!m_flow->screenshot(u"LimitFlows-machine-badge"_qs).isNull());

        // A new reading reaches the badge at the next refresh.
        recordClaude(96, now, 3600);
        QVERIFY(app.action(u"claudeUsageRefresh"_qs).success);
        QVERIFY(app.waitForState(u"claude.five_hour"_qs, [](const QString& value) { return value == u"96"_qs; }));
        QVERIFY(app.waitForNode(machineTile(u"Claude 96%"_qs)));

        // The window reset long before its time: an early reset of Claude, and the badge calms.
        recordClaude(3, now.addSecs(30), 5 * 3600);
        QVERIFY(app.action(u"claudeUsageRefresh"_qs).success);
        QVERIFY(app.waitForState(u"resets.early"_qs, [](const QString& value) { return value == u"Claude"_qs; }));
        QCOMPARE(app.lastState(u"claude.five_hour"_qs), u"3"_qs);
        // The badge no longer names Claude; what it shows then is this machine's own disk,
        // memory and load, which the test does not control.
        const auto calmed = app.waitForNode([](const UITopologyNode& node) {
            const QString label = node.label.value_or(QString());
            return node.metadata.value(u"class"_qs) == u"tavrin::SidebarTile"_qs
                && label.startsWith(u"This Computer, "_qs) && !label.contains(u"Claude"_qs);
        });
        QVERIFY(calmed);
        QVERIFY2(QStringList({u"This Computer, calm"_qs, u"This Computer, busy"_qs, u"This Computer, low"_qs,
                              u"This Computer, critical"_qs, u"This Computer, Load"_qs})
                     .contains(calmed->label.value_or(QString())),
                 qPrintable(calmed->label.value_or(QString())));
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    void freeResetsAreNotedAndUsed()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs; // noting a reset changes stored data
        options.repositories = {u"atlas"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QCOMPARE(app.lastState(u"resets.saved"_qs), QString());
        const ActionResult none = app.action(u"savedResetUsed"_qs);
        QVERIFY(!none.success);
        QCOMPARE(none.message, u"no free reset"_qs);

        const QDateTime before = flowNow();
        QVERIFY(app.action(u"savedResetAdd"_qs, {{u"days"_qs, u"0.5"_qs}}).success);
        QVERIFY(app.action(u"savedResetAdd"_qs, {{u"tool"_qs, u"Codex"_qs}}).success);
        const QString saved = app.snapshot().value(u"resets.saved"_qs);
        const std::optional<QDateTime> expires = dates::parseIso8601(saved);
        QVERIFY2(expires, qPrintable(saved)); // Claude's alone
        QVERIFY(qAbs(before.addSecs(43200).secsTo(*expires)) <= 5);

        QVERIFY(app.action(u"savedResetUsed"_qs).success);
        QCOMPARE(app.snapshot().value(u"resets.saved"_qs), QString());
        // Kept in the configuration across a restart; the Codex one is still to use.
        QVERIFY2(m_flow->restart(), qPrintable(m_flow->error()));
        QVERIFY(m_flow->app().action(u"savedResetUsed"_qs, {{u"tool"_qs, u"Codex"_qs}}).success);
        QVERIFY(!m_flow->app().action(u"savedResetUsed"_qs, {{u"tool"_qs, u"Codex"_qs}}).success);
        QVERIFY2(m_flow->app().stop(), qPrintable(m_flow->app().exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(LimitFlowsTest)

#include "LimitFlowsTest.moc"
