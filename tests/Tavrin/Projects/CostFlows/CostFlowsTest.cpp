#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The cost radar in the real program, driven through its automation bridge: a stopped project
// bound to a Fly.io app and serving its own domain shows up with both, an amount set for the
// app reaches the month's total, and the costs list's sidebar row shows that total.
class CostFlowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void aStoppedProjectsCostsReachTheList()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = {u"atlas"_qs, u"beacon"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        // Nothing is retired yet: the costs list scans as it comes on screen and says so.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"kosten"_qs}}).success);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.kind == u"item"_qs
                && node.metadata.value(u"text"_qs) == u"No dormant project still holds cloud services."_qs;
        }));
        test::writeFile(app.projectPath(u"atlas"_qs) + u"/fly.toml"_qs, "app = \"atlas-api\"\n");
        test::writeFile(app.projectPath(u"atlas"_qs) + u"/CNAME"_qs, "www.atlas-shop.example\n");

        QVERIFY(app.action(u"steeringDecide"_qs, {{u"project"_qs, u"atlas"_qs}, {u"verdict"_qs, u"stopp"_qs}}).success);
        QVERIFY(
            app.action(u"steeringDecide"_qs, {{u"project"_qs, u"beacon"_qs}, {u"verdict"_qs, u"weiter"_qs}}).success);
        // The decision reaches the steering rows once its record is written and read back.
        QDeadlineTimer deadline(20000);
        QString projects;
        while (!deadline.hasExpired()) {
            const ActionResult scanned = app.action(u"costScan"_qs);
            QVERIFY2(scanned.success, qPrintable(scanned.message));
            projects = app.snapshot().value(u"costs.projects"_qs);
            if (!projects.isEmpty())
                break;
            QTest::qWait(200);
        }
        QCOMPARE(projects, u"atlas:Fly.io·atlas-api+Domain·atlas-shop.example"_qs);
        QCOMPARE(app.lastState(u"costs.known"_qs), u"1.00"_qs);
        QCOMPARE(app.lastState(u"costs.unknown"_qs), u"1"_qs);

        const ActionResult set = app.action(
            u"costSet"_qs,
            {{u"project"_qs, u"atlas"_qs}, {u"item"_qs, u"Fly.io·atlas-api"_qs}, {u"euro"_qs, u"7,5"_qs}});
        QVERIFY2(set.success, qPrintable(set.message));
        QCOMPARE(app.snapshot().value(u"costs.known"_qs), u"8.50"_qs);
        QCOMPARE(app.lastState(u"costs.unknown"_qs), u"0"_qs);

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"kosten"_qs}}).success);
        QVERIFY(app.waitForState(u"main.list"_qs, [](const QString& list) { return list == u"kosten"_qs; }));
        // The list's row: what the project holds and its state; choosing it selects the project.
        const auto row = app.waitForNode([](const UITopologyNode& node) {
            return node.kind == u"item"_qs && node.metadata.value(u"text"_qs) == u"atlas"_qs;
        });
        QVERIFY(!m_flow->screenshot(u"CostFlows-costs-list"_qs).isNull());
        QVERIFY2(row, "the stopped project has no row");
        const QString label = row->label.value_or(QString());
        QVERIFY2(label.contains(u"Fly.io: App “atlas-api” · Domain: atlas-shop.example · Stop"_qs), qPrintable(label));
        // Its month's figure, the domain's part an estimate, as assistive technology tells it.
        QVERIFY2(label.endsWith(u"≈ €8.50"_qs), qPrintable(label));
        QVERIFY(app.click(*row));
        QVERIFY(app.waitForState(u"main.selection"_qs, test::valueHas(u"-"_qs)));
        QCOMPARE(m_flow->picturesAtBothSizes(u"CostFlows-costs-row"_qs), QString());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(CostFlowsTest)
#include "CostFlowsTest.moc"
