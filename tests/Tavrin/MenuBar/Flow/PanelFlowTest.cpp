#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include "tests/support/screen/XScreen.h"

#include <QImage>
#include <QProcess>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

std::function<bool(const UITopologyNode&)> labelled(const QString& text)
{
    return [text](const UITopologyNode& node) { return node.label && node.label->startsWith(text); };
}

} // namespace

// The tray panel of the real program through the automation bridge: for a portfolio the card,
// the gauges and the quiet line; before any project the welcome; in a real tray it drops from
// the icon, without one it opens as a window.
class PanelFlowTest : public QObject {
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
        if (m_tray.state() != QProcess::NotRunning) {
            m_tray.terminate();
            m_tray.waitForFinished(10000);
        }
        QFile::remove(ClaudeUsage::limitsFilePath());
    }

    void thePreviewShowsTheCardGaugesAndQuietLine()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs; // the decision below is a test-bundle action
        options.repositories = {u"atlas"_qs, u"beacon"_qs, u"cinder"_qs};
        options.configure = [](WibbeltConfig& config) {
            config.maintenance.quarterlyAlerts = {u"atlas has had no commit for a quarter"_qs};
        };
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        const NavigationResult opened = app.navigate(u"panelPreview"_qs);
        QVERIFY2(opened.success, qPrintable(opened.message));
        QVERIFY2(opened.message.startsWith(u"opened panel preview 344x"_qs), qPrintable(opened.message));
        const auto card = app.waitForNode(labelled(u"3 open, 0 decided. Open Decide Today"_qs));
        QVERIFY2(card, "no Decide Today card");
        QVERIFY(app.waitForNode(labelled(u"Continuing"_qs)));
        QVERIFY(app.waitForNode(labelled(u"Inbox"_qs)));
        QVERIFY(app.waitForNode(labelled(u"Memory"_qs))); // This Mac
        QVERIFY(app.waitForNode(labelled(u"New Rovivo Report"_qs)));
        QVERIFY(!test::shows(app, labelled(u"Welcome to Tavrin"_qs))); // the panel built, without it
        QCOMPARE(app.snapshot().value(u"mascot.mood"_qs), u"rovivo-waving"_qs);
        const auto cardFigures = labelled(u"3 open, 0 decided. Open Decide Today"_qs);
        const QImage shot = m_flow->screenshotOf(u"PanelPreview-portfolio"_qs, cardFigures);
        QVERIFY2(!shot.isNull(), qPrintable(m_flow->error()));
        // Under the pointer the card brightens a little, nothing drawn behind it.
        const QRect panel = test::xscreen::windowGeometry(u"^Tavrin panel$"_qs);
        QVERIFY(panel.isValid());
        const QPoint inCard = panel.topLeft() + QPoint(170, 75);
        QProcess::execute(u"xdotool"_qs, {u"mousemove"_qs, QString::number(inCard.x()), QString::number(inCard.y())});
        // The screenshots are of the panel's window alone; the card stands here in it.
        const QRect cardArea(16, 55, 304, 60);
        // The lift shows once the program has handled the pointer's entry: pictures until the
        // card's differs.
        QImage hovered;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         hovered = m_flow->screenshot(u"PanelPreview-card-hover"_qs);
                         return hovered.size() == shot.size() && hovered.copy(cardArea) != shot.copy(cardArea);
                     },
                     10000),
                 "the card did not change under the pointer");
        // The lift raises each channel by 4 % of a pixel's own coverage: the card's opaque
        // figures by 10 of 255, its translucent fill far less; nothing darkens.
        int most = 0;
        int least = 0;
        for (int y = cardArea.top(); y <= cardArea.bottom(); ++y)
            for (int x = cardArea.left(); x <= cardArea.right(); ++x) {
                const int rise = hovered.pixelColor(x, y).green() - shot.pixelColor(x, y).green();
                most = std::max(most, rise);
                least = std::min(least, rise);
            }
        QVERIFY2(most >= 9 && most <= 11 && least >= 0,
                 qPrintable(QString::number(least) + u".."_qs + QString::number(most)));
        QProcess::execute(u"xdotool"_qs, {u"mousemove"_qs, u"0"_qs, u"0"_qs});
        // "Open Tavrin" brings the main window up; a click on the card opens Decide Today in it.
        QVERIFY(!test::shows(app, test::windowOfClass(u"tavrin::MainWindowView"_qs)));
        const auto open = app.waitForNode(
            [](const UITopologyNode& node) { return node.role == u"button"_qs && node.label == u"Open Tavrin"_qs; });
        QVERIFY(open);
        QVERIFY(app.click(*open));
        QTRY_VERIFY_WITH_TIMEOUT(test::shows(app, test::windowOfClass(u"tavrin::MainWindowView"_qs)), 10000);
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        QVERIFY(app.navigate(u"panelPreview"_qs).success);
        const auto again = app.waitForNode(labelled(u"3 open, 0 decided. Open Decide Today"_qs));
        QVERIFY(again);
        QVERIFY(app.click(*again));
        QVERIFY(app.waitForState(u"main.list"_qs, [](const QString& list) { return list == u"heute"_qs; }));

        // A decision taken while the panel is open shows in the card at once.
        QVERIFY(app.navigate(u"panelPreview"_qs).success);
        const ActionResult parked = app.action(u"steeringDecide"_qs,
                                               {{u"project"_qs, u"beacon"_qs}, {u"verdict"_qs, u"park"_qs}});
        QVERIFY2(parked.success, qPrintable(parked.message));
        QVERIFY2(app.waitForNode(labelled(u"2 open, 1 decided. Open Decide Today"_qs)), "the card kept its figures");
        QVERIFY(app.waitForNode([](const UITopologyNode& node) { return node.label == u"1 of 3 decided"_qs; }));
        QVERIFY2(!m_flow
                      ->screenshotOf(u"PanelPreview-after-a-decision"_qs,
                                     labelled(u"2 open, 1 decided. Open Decide Today"_qs))
                      .isNull(),
                 qPrintable(m_flow->error()));
    }

    // With nothing more pressing the help's tip is the quiet line: here the Claude limit near its
    // end. Its cross hides the tip, and the line goes; a click on the tip itself opens the
    // feature's place and counts it found, so the tip goes too.
    void theHelpsTipShowsAndGoes_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::newRow("hidden by its cross") << false;
        QTest::newRow("followed to its place") << true;
    }
    void theHelpsTipShowsAndGoes()
    {
        QFETCH(bool, follow);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        test::writeFileAt(
            ClaudeUsage::limitsFilePath(),
            test::claudeLimitsFile({{ClaudeUsage::Window::fiveHour, 20, now.addSecs(7200), now.addSecs(-60)},
                                    {ClaudeUsage::Window::sevenDay, 87, now.addSecs(302400), now.addSecs(-60)}}));
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        // The main window's showing reads the agents' limits.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        QVERIFY(app.waitForState(u"pelor.hint"_qs, [](const QString& hint) { return hint != u"-"_qs; }));
        QVERIFY(app.navigate(u"panelPreview"_qs).success);
        const auto tip = app.waitForNode(labelled(u"Claude limit at 87% · Save and Pause"_qs), 10000);
        QVERIFY2(tip, qPrintable(u"no help tip in the quiet line; hint: "_qs + app.snapshot().value(u"pelor.hint"_qs)));
        QVERIFY2(tip->label->endsWith(u" · Show Limits ›"_qs), qPrintable(*tip->label));
        QVERIFY2(!m_flow->screenshotOf(u"PanelPreview-tip"_qs, labelled(*tip->label)).isNull(),
                 qPrintable(m_flow->error()));
        if (follow) {
            QVERIFY(app.click(*tip));
            QVERIFY(app.waitForState(u"main.selection"_qs,
                                     [](const QString& selection) { return selection == u"claude:limits"_qs; }));
            QCOMPARE(app.lastState(u"main.list"_qs), u"mac"_qs);
        } else {
            const auto hide = app.waitForNode(
                [](const UITopologyNode& node) { return node.role == u"button"_qs && node.label == u"Hide tip"_qs; });
            QVERIFY(hide);
            QVERIFY(app.click(*hide));
        }
        QVERIFY(app.navigate(u"panelPreview"_qs).success);
        QVERIFY(app.waitForState(u"pelor.hint"_qs, [](const QString& hint) { return hint == u"-"_qs; }));
        QVERIFY(!test::shows(app, labelled(u"Claude limit at 87%"_qs)));
    }

    void withoutProjectsThePanelWelcomes()
    {
        RunningApp::Options options;
        options.watch = RunningApp::Watch::none;
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY(app.navigate(u"panelPreview"_qs).success);
        QVERIFY(app.waitForNode(labelled(u"Welcome to Tavrin"_qs)));
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.role == u"button"_qs && node.label == u"Choose Folder…"_qs;
        }));
        QVERIFY(!test::shows(app, labelled(u"0 open, 0 decided"_qs))); // no card
        QCOMPARE(app.snapshot().value(u"mascot.mood"_qs), u"rovivo-sleeping"_qs);
        QVERIFY2(!m_flow->screenshotOf(u"PanelPreview-welcome"_qs, labelled(u"Welcome to Tavrin"_qs)).isNull(),
                 qPrintable(m_flow->error()));
    }

    // In a tray the route clicks the icon and the panel drops from it.
    void inATrayThePanelDropsFromTheIcon()
    {
        QVERIFY2(test::xscreen::startTray(m_tray), "trayer is missing: run scripts/install-deps");
        QTRY_VERIFY_WITH_TIMEOUT(test::xscreen::windowGeometry(u"^panel$"_qs).isValid(), 10000);
        QVERIFY2(m_flow->start(QStringList{u"atlas"_qs}), qPrintable(m_flow->error()));
        QTRY_VERIFY_WITH_TIMEOUT(test::xscreen::windowGeometry(u"^panel$"_qs).width() >= 22, 10000);
        RunningApp& app = m_flow->app();
        const NavigationResult opened = app.navigate(u"panel"_qs);
        QVERIFY2(opened.success, qPrintable(opened.message));
        QTRY_VERIFY_WITH_TIMEOUT(test::xscreen::windowMapped(u"^Tavrin panel$"_qs), 10000);
        QVERIFY(app.waitForNode(labelled(u"1 open, 0 decided. Open Decide Today"_qs)));
        QVERIFY2(
            !m_flow->screenshotOf(u"Panel-in-tray"_qs, labelled(u"1 open, 0 decided. Open Decide Today"_qs)).isNull(),
            qPrintable(m_flow->error()));
    }

    // Without a tray host the panel stands as a window from the launch, with the same parts.
    void withoutATrayThePanelIsAWindow()
    {
        QVERIFY2(m_flow->start(QStringList{u"atlas"_qs}), qPrintable(m_flow->error()));
        QTRY_VERIFY_WITH_TIMEOUT(test::xscreen::windowMapped(u"^Tavrin panel$"_qs), 10000);
        RunningApp& app = m_flow->app();
        QVERIFY(app.waitForNode(labelled(u"1 open, 0 decided. Open Decide Today"_qs)));
        QVERIFY(app.waitForNode(labelled(u"Continuing"_qs)));
        QVERIFY2(
            !m_flow->screenshotOf(u"Panel-as-window"_qs, labelled(u"1 open, 0 decided. Open Decide Today"_qs)).isNull(),
            qPrintable(m_flow->error()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
    QProcess m_tray;
};

TAVRIN_TEST(PanelFlowTest)
#include "PanelFlowTest.moc"
