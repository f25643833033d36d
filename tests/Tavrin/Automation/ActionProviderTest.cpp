#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Automation/WibbeltStateProvider.h"
#include "Tavrin/Lifecycle/LifecycleActions.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Steering/Views/SteeringViews.h"
#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestBundle.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QtTest>

using namespace tavrin;

namespace {

using Verdict = PortfolioDecision::Verdict;
using Parameters = QMap<QString, QString>;

} // namespace

// The bridge's own actions and refusals against a store of their own: the snapshot lists the
// watched folders, a refusal changes nothing and names its reason, and every action is
// advertised under its guard.
class ActionProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_ledger = std::make_unique<DecisionLedgerStore>(QDir::home().filePath(QStringLiteral("decisions.json")));
        m_store = std::make_unique<WibbeltStore>(*m_ledger);
        // Steering's decisions come from its registration, as in the application; the Trash and
        // retiring from archiving's bridge.
        m_registry = std::make_unique<MainRegistry>(*m_store);
        registerSteeringViews(*m_registry);
        m_registry->addBridge(lifecycleActions);
        m_actions = std::make_unique<WibbeltActionProvider>(*m_store, m_registry.get());
    }
    void cleanup()
    {
        // The ledger restore's worker reads the ledger: it must have ended before the ledger goes.
        QTRY_VERIFY_WITH_TIMEOUT(m_store->ledgerRestore().idle(), 20000);
        m_actions.reset();
        m_registry.reset();
        m_store.reset();
        m_ledger.reset();
    }

    void theSnapshotListsTheWatchedFolders_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QString>("watched");
        QTest::newRow("none") << QStringList() << QList<bool>() << "";
        QTest::newRow("in stored order, on and off, commas kept")
            << QStringList{u"/p/dev"_qs, u"/p/old, stuff"_qs} << QList<bool>{true, false}
            << "/p/dev=on | /p/old, stuff=off";
    }
    void theSnapshotListsTheWatchedFolders()
    {
        QFETCH(QStringList, paths);
        QFETCH(QList<bool>, enabled);
        QFETCH(QString, watched);
        m_store->changeConfig([&](WibbeltConfig& config) {
            config.watchedFolders.clear();
            for (qsizetype index = 0; index < paths.size(); ++index) {
                config.watchedFolders.push_back(WatchFolder::create(paths[index]));
                config.watchedFolders.back().enabled = enabled[index];
            }
        });
        const QMap<QString, QString> snapshot = WibbeltStateProvider(*m_store).capture(QDateTime::currentDateTimeUtc());
        QCOMPARE(snapshot.value(u"folders.watched"_qs, u"absent"_qs), watched);
    }

    // Refusals change nothing and name their reason; a guarded action refuses outside the test
    // bundle before it reads any parameter.
    void refusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<Parameters>("parameters");
        QTest::addColumn<bool>("inTestBundle");
        QTest::addColumn<QString>("message");
        QTest::newRow("a name in another case") << "Triage" << Parameters{} << false << "unknown action: Triage";
        QTest::newRow("retire an unknown project")
            << "retire" << Parameters{{u"project"_qs, u"nowhere"_qs}} << true << "project not found";
        QTest::newRow("a verdict that is no raw name")
            << "steeringDecide" << Parameters{{u"project"_qs, u"atlas"_qs}, {u"verdict"_qs, u"Park"_qs}} << true
            << "verdict must be weiter|park|stopp|merge";
        QTest::newRow("a decision outside the test bundle")
            << "steeringDecide" << Parameters{{u"project"_qs, u"atlas"_qs}, {u"verdict"_qs, u"park"_qs}} << false
            << "steeringDecide runs only in the rovivotest bundle";
        QTest::newRow("guarded, with an unknown project")
            << "archiveProject" << Parameters{{u"project"_qs, u"nowhere"_qs}} << false
            << "archiveProject runs only in the rovivotest bundle";
        QTest::newRow("guarded, the Trash")
            << "steeringTrash" << Parameters{} << false << "steeringTrash runs only in the rovivotest bundle";
    }
    void refusals()
    {
        QFETCH(QString, action);
        QFETCH(Parameters, parameters);
        QFETCH(bool, inTestBundle);
        QFETCH(QString, message);
        const FolderCache atlas = test::absentProject(u"atlas"_qs, Verdict::Stopp);
        m_store->setCachedFolders(std::vector<FolderCache>{atlas});
        std::optional<test::InTestBundle> bundle;
        if (inTestBundle)
            bundle.emplace();
        const ActionResult result = QCoro::waitFor(m_actions->execute(action, parameters));
        QVERIFY(!result.success);
        QCOMPARE(result.message, message);
        QVERIFY(result.output.isEmpty());
        QCOMPARE(m_store->state().cachedFolders.size(), size_t(1));
        QCOMPARE(m_store->state().cachedFolders.front().data->decision->verdict, Verdict::Stopp);
    }

    // Every action is advertised, those a feature registered among them, each once and in
    // name order; a registered action runs under its class's guard.
    void everyActionIsAdvertised()
    {
        MainRegistry registry(*m_store);
        registry.addAction(u"featureChange"_qs, BridgeAction::now(ActionClass::changesData, [](const Parameters&) {
                               return ActionResult::ok(u"changed"_qs);
                           }));
        WibbeltActionProvider actions(*m_store, &registry);
        const QStringList advertised = actions.availableActions();
        QVERIFY(advertised.contains(u"reloadCaches"_qs));
        QVERIFY(advertised.contains(u"featureChange"_qs));
        QCOMPARE(advertised, actions.actionClasses().keys());
        QCOMPARE(actions.actionClasses().value(u"featureChange"_qs), ActionClass::changesData);
        QStringList sorted = advertised;
        sorted.sort();
        QCOMPARE(advertised, sorted);

        QCOMPARE(QCoro::waitFor(actions.execute(u"featureChange"_qs, {})).message,
                 u"featureChange runs only in the rovivotest bundle"_qs);
        const test::InTestBundle bundle;
        QCOMPARE(QCoro::waitFor(actions.execute(u"featureChange"_qs, {})).message, u"changed"_qs);
    }

private:
    std::unique_ptr<DecisionLedgerStore> m_ledger;
    std::unique_ptr<WibbeltStore> m_store;
    std::unique_ptr<MainRegistry> m_registry;
    std::unique_ptr<WibbeltActionProvider> m_actions;
};

TAVRIN_TEST(ActionProviderTest)

#include "ActionProviderTest.moc"
