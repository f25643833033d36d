/*
 * Runs the cost radar's bridge actions inside the test process and reads their effect back from a
 * captured snapshot. Each test starts from a new store holding one stopped project, with a stub in
 * place of the real scanner. Data flows from the steering rows through costScan into a report, and
 * costSet then changes the amounts that the snapshot adds up. The bundle identifier is shared by
 * the whole process, so it is reset after each test.
 */
#include "Tavrin/Projects/CostBridge.h"
#include "Tavrin/Automation/WibbeltStateProvider.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "common/Locations.h"
#include "tests/Tavrin/Projects/Costs/CostReports.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/bridge/BridgeStore.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using tavrin::test::serviceAndDomainReport;

namespace {

using CostParameters = QMap<QString, QString>;

// The snapshot's cost keys.
QStringList costKeys(WibbeltStore& store, const MainRegistry& registry)
{
    const CostParameters snapshot = WibbeltStateProvider(store, &registry).capture(QDateTime::currentDateTimeUtc());
    // An absent key reads as an empty string here. The amounts "0.00" and "0" therefore prove that
    // their keys are published, while an empty project list alone does not.
    return {snapshot.value(u"costs.projects"_qs), snapshot.value(u"costs.known"_qs),
            snapshot.value(u"costs.unknown"_qs)};
}

} // namespace

// The cost radar through the automation bridge: a scan that answers with the number of
// projects, amounts set only in the test bundle, and the snapshot's three cost keys.
class CostBridgeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_bridge = std::make_unique<test::BridgeStore>();
        // The cost radar's actions and keys, as its feature registers them.
        m_bridge->registry.bridge().add(costBridge);
        WibbeltData stopped;
        PortfolioDecision decision;
        decision.verdict = PortfolioDecision::Verdict::Stopp;
        stopped.decision = decision;
        // The steering row below copies this id, name and path, so that the cached folder and the
        // row describe the same project.
        m_atlas = {QUuid::createUuid(), u"atlas"_qs, QDir::home().filePath(u"gone/atlas"_qs), stopped, true};
        m_bridge->store.setCachedFolders(std::vector<FolderCache>{m_atlas});
        m_rows.clear();
        SteeringItem row;
        row.id = m_atlas.id;
        row.name = m_atlas.displayName;
        row.path = m_atlas.path;
        row.decision = decision;
        m_rows.push_back(row);
        // m_dir lives as long as the test object, not one test, so whatever a data row writes to
        // costs.json is still on disk for the next row.
        CostRadarStore& costs = m_bridge->store.attach<CostRadarStore>(m_dir.path() + QStringLiteral("/costs.json"));
        // Hands out a reference into m_rows, which therefore has to outlive the bridge's store;
        // cleanup drops the bridge while the rows still exist.
        costs.setRowsSource([this]() -> const std::vector<SteeringItem>& { return m_rows; });
        costs.setScanner([](const std::vector<CostCandidate>& candidates, const QStringList&) {
            return serviceAndDomainReport(candidates);
        });
    }
    void cleanup()
    {
        // Reset for every test, including those that never set it, so that a costSet case that
        // fails halfway cannot leave the test bundle switched on.
        locations::setBundleIdentifier(std::nullopt);
        m_bridge.reset();
    }

    void scanAndSnapshot()
    {
        QCOMPARE(costKeys(m_bridge->store, m_bridge->registry), (QStringList{"", "0.00", "0"}));
        const ActionResult scanned = QCoro::waitFor(m_bridge->actions.execute(u"costScan"_qs, {}));
        QVERIFY(scanned.success);
        QCOMPARE(scanned.message, u"1 projects"_qs);
        // The service has no amount and counts as the one unknown; the domain alone supplies the
        // known 1.00.
        QCOMPARE(costKeys(m_bridge->store, m_bridge->registry),
                 (QStringList{"atlas:Supabase·atlas+Domain·atlas.com", "1.00", "1"}));
    }

    void costSet_data()
    {
        QTest::addColumn<bool>("testBundle");
        QTest::addColumn<CostParameters>("parameters");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("known");
        // The comma is read as a decimal point: 12.5 for the service plus 1.00 for the domain
        // gives the 13.50 expected below.
        const CostParameters amount{
            {u"project"_qs, u"atlas"_qs}, {u"item"_qs, u"Supabase·atlas"_qs}, {u"euro"_qs, u"12,5"_qs}};
        QTest::newRow("outside the test bundle")
            << false << amount << false << "costSet runs only in the rovivotest bundle"
            << "1.00";
        QTest::newRow("decimal comma") << true << amount << true << "set"
                                       << "13.50";
        // Leaving out "euro" is a valid call that removes the amount, so only the domain's 1.00
        // remains.
        QTest::newRow("no amount clears")
            << true << CostParameters{{u"project"_qs, u"atlas"_qs}, {u"item"_qs, u"Supabase·atlas"_qs}} << true << "set"
            << "1.00";
        QTest::newRow("without item") << true << CostParameters{{u"project"_qs, u"atlas"_qs}} << false
                                      << "project or item missing"
                                      << "1.00";
        // A name that matches no project gets the same answer as a missing parameter, and the
        // total stays as it was.
        QTest::newRow("unknown project") << true
                                         << CostParameters{{u"project"_qs, u"nowhere"_qs}, {u"item"_qs, u"x"_qs}}
                                         << false << "project or item missing"
                                         << "1.00";
    }
    void costSet()
    {
        QFETCH(bool, testBundle);
        QFETCH(CostParameters, parameters);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(QString, known);
        // The scan comes first because the known total is taken over scanned items; without it the
        // total would be "0.00", as scanAndSnapshot shows.
        QVERIFY(QCoro::waitFor(m_bridge->actions.execute(u"costScan"_qs, {})).success);
        if (testBundle)
            locations::setBundleIdentifier(locations::releaseBundleIdentifier() + QStringLiteral(".rovivotest"));
        const ActionResult result = QCoro::waitFor(m_bridge->actions.execute(u"costSet"_qs, parameters));
        QCOMPARE(result.success, success);
        QCOMPARE(result.message, message);
        QCOMPARE(costKeys(m_bridge->store, m_bridge->registry).at(1), known);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<test::BridgeStore> m_bridge;
    FolderCache m_atlas;
    std::vector<SteeringItem> m_rows;
};

TAVRIN_TEST(CostBridgeTest)
#include "CostBridgeTest.moc"
