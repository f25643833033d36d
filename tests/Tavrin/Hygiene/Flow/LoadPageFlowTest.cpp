#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QProcess>
#include <QtTest>

#include <memory>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The real program: This Computer leads with the memory and processor rows, and the processor
// view of the load page lists the busy processes once measured. A busy child of the test's makes
// sure there is one; on a busy machine it need not be among the first five, so any group counts.
class LoadPageFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void aBusyProcessIsListed()
    {
        QProcess busy;
        busy.setStandardOutputFile(QProcess::nullDevice());
        busy.start(u"yes"_qs, {u"tavrin-load-flow"_qs});
        QVERIFY(busy.waitForStarted());
        RunningApp& app = m_flow->prepare(RunningApp::Options{});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"mac:memory"_qs}}).success);
        QVERIFY2(app.waitForNode(
                     [](const UITopologyNode& node) {
                         return node.role == u"item"_qs && node.label && node.label->startsWith(u"CPU"_qs);
                     },
                     20000),
                 "This Computer shows no processor row");
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) { return node.label == u"Biggest users"_qs; }, 20000),
                 "the memory view is not shown");
        QVERIFY(!m_flow->screenshot(u"load-memory"_qs).isNull());
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"mac:cpu"_qs}}).success);
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) { return node.label == u"Busy right now"_qs; }, 20000),
                 "the processor view is not shown");
        const auto measure = app.waitForNode(test::labelled(u"button"_qs, u"Measure Again"_qs), 10000);
        QVERIFY2(measure, "no Measure Again");
        QVERIFY(app.click(*measure));
        QVERIFY2(app.waitForNode(
                     [](const UITopologyNode& node) {
                         return node.label && node.label->contains(u" — "_qs) && node.label->endsWith(u'%');
                     },
                     30000),
                 "no busy process is listed");
        QVERIFY(!m_flow->screenshot(u"load-cpu"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
        busy.kill();
        busy.waitForFinished();
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(LoadPageFlowTest)
#include "LoadPageFlowTest.moc"
