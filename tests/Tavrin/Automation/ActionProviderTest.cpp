/*
 * Drives the automation bridge from both sides: WibbeltStateProvider, which turns the store into a
 * map of texts, and the action provider, which runs named actions and refuses some. A fresh
 * BridgeStore is built before each test row, so one row's config, status or projects can't reach
 * the next. Tests put data into the store, capture a snapshot or execute an action, then compare
 * texts in full. Guarded actions depend on whether a test::InTestBundle object is alive, so the
 * place where one is created in a test is part of what is tested.
 */
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Automation/WibbeltStateProvider.h"
#include "Tavrin/Lifecycle/LifecycleBridge.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Steering/Views/SteeringViews.h"
#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestBundle.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/bridge/BridgeStore.h"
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
// watched folders, a refusal changes nothing and names its reason, the advertised list is the
// fixed one, and a registered action runs under its guard.
class ActionProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before each data row, not once per test method, and cleanup after it,
    // even when a comparison has failed.
    void init()
    {
        m_bridge = std::make_unique<test::BridgeStore>();
        // Steering's decisions come from its registration, as in the application; the Trash and
        // retiring from archiving's bridge.
        registerSteeringViews(m_bridge->registry);
        m_bridge->registry.bridge().add(lifecycleBridge);
    }
    // Drops the store right after the row, not when the next init replaces it, so two fixtures
    // don't exist side by side.
    void cleanup() { m_bridge.reset(); }

    void theSnapshotListsTheWatchedFolders_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QString>("watched");
        QTest::newRow("none") << QStringList() << QList<bool>() << "";
        // The second path holds a comma on purpose: entries are joined with " | ", so a comma
        // inside a path doesn't look like a separator.
        QTest::newRow("in stored order, on and off, commas kept")
            << QStringList{u"/p/dev"_qs, u"/p/old, stuff"_qs} << QList<bool>{true, false}
            << "/p/dev=on | /p/old, stuff=off";
    }
    void theSnapshotListsTheWatchedFolders()
    {
        QFETCH(QStringList, paths);
        QFETCH(QList<bool>, enabled);
        QFETCH(QString, watched);
        m_bridge->store.changeConfig([&](WibbeltConfig& config) {
            // Folders the config may already hold are removed first, so the expected text depends
            // on the row alone.
            config.watchedFolders.clear();
            for (qsizetype index = 0; index < paths.size(); ++index) {
                config.watchedFolders.push_back(WatchFolder::create(paths[index]));
                // create takes just the path, so the flag is set afterwards. paths and enabled are
                // read with the same index and must be equally long in each row.
                config.watchedFolders.back().enabled = enabled[index];
            }
        });
        const QMap<QString, QString> snapshot =
            WibbeltStateProvider(m_bridge->store).capture(QDateTime::currentDateTimeUtc());
        // The fallback "absent" tells a missing key from an empty value: with no folders the key
        // must still be there and hold an empty text.
        QCOMPARE(snapshot.value(u"folders.watched"_qs, u"absent"_qs), watched);
    }

    // Refusals change nothing and name their reason; a guarded action refuses outside the test
    // bundle before it reads any parameter.
    // The bridge gives the status line as it is drawn, and its severity beside it: a warning
    // sign inside a project's name is no failure.
    void theSnapshotGivesTheStatusWithItsSeverity_data()
    {
        QTest::addColumn<StatusSeverity>("severity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("named");
        QTest::newRow("failure") << StatusSeverity::Failure << u"Settings not saved"_qs
                                 << u"⚠️ Settings not saved"_qs << u"failure"_qs;
        QTest::newRow("success") << StatusSeverity::Success << u"Deep analysis: Shop"_qs << u"✅ Deep analysis: Shop"_qs
                                 << u"success"_qs;
        // The stored text contains the warning sign, but its severity stays info. A reader that
        // searched the status for the sign would take this for a failure.
        QTest::newRow("sign in a name") << StatusSeverity::Info << u"Scanned ⚠️ Alpha"_qs
                                        << u"Scanned ⚠️ Alpha"_qs << u"info"_qs;
    }
    void theSnapshotGivesTheStatusWithItsSeverity()
    {
        QFETCH(StatusSeverity, severity);
        QFETCH(QString, text);
        WibbeltStore& store = m_bridge->store;
        // Each severity has its own report call. The sign in front of the text is added on the way
        // to the snapshot, since the row's text for a failure or success comes without it.
        if (severity == StatusSeverity::Failure)
            store.reportFailure(lcStore(), text);
        else if (severity == StatusSeverity::Success)
            store.reportSuccess(lcStore(), text);
        else
            store.reportStatus(lcStore(), text);
        const QMap<QString, QString> snapshot = WibbeltStateProvider(store).capture(QDateTime::currentDateTimeUtc());
        QTEST(snapshot.value(u"status"_qs), "status");
        QTEST(snapshot.value(u"status.severity"_qs, u"absent"_qs), "named");
    }

    // Each row is chosen so that just one check can produce its message, which also fixes the
    // order of the checks: name, then guard, then parameters.
    void refusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<Parameters>("parameters");
        QTest::addColumn<bool>("inTestBundle");
        QTest::addColumn<QString>("message");
        // Names are compared with their case: "triage" is advertised, "Triage" is unknown, and
        // that is reported even outside the test bundle.
        QTest::newRow("a name in another case") << "Triage" << Parameters{} << false << "unknown action: Triage";
        QTest::newRow("retire an unknown project")
            << "retire" << Parameters{{u"project"_qs, u"nowhere"_qs}} << true << "project not found";
        // "Park" differs from the accepted "park" by its capital alone. The row runs inside the
        // test bundle, since outside it the guard would answer first.
        QTest::newRow("a verdict that is no raw name")
            << "steeringDecide" << Parameters{{u"project"_qs, u"atlas"_qs}, {u"verdict"_qs, u"Park"_qs}} << true
            << "verdict must be weiter|park|stopp|merge";
        // Project and verdict are both valid here, so the guard is the one reason left to refuse.
        QTest::newRow("a decision outside the test bundle")
            << "steeringDecide" << Parameters{{u"project"_qs, u"atlas"_qs}, {u"verdict"_qs, u"park"_qs}} << false
            << "steeringDecide runs only in the rovivotest bundle";
        // The project doesn't exist either, yet the message names the bundle and not the project:
        // the guard answers before the parameter is looked up.
        QTest::newRow("guarded, with an unknown project")
            << "archiveProject" << Parameters{{u"project"_qs, u"nowhere"_qs}} << false
            << "archiveProject runs only in the rovivotest bundle";
        QTest::newRow("guarded, the Trash")
            << "steeringTrash" << Parameters{} << false << "steeringTrash runs only in the rovivotest bundle";
    }
    void refusals()
    {
        QFETCH(QString, action);
        // The alias is needed: the comma in QMap<QString, QString> would split the macro's
        // arguments.
        QFETCH(Parameters, parameters);
        QFETCH(bool, inTestBundle);
        QFETCH(QString, message);
        // atlas starts with Stopp, while the steeringDecide rows ask for Park or park. A decision
        // that slipped through would therefore show up in the last comparison.
        const FolderCache atlas = test::absentProject(u"atlas"_qs, Verdict::Stopp);
        m_bridge->store.setCachedFolders(std::vector<FolderCache>{atlas});
        // The optional lets the bundle object be created for some rows and still live to the end
        // of the method, past the call to execute.
        std::optional<test::InTestBundle> bundle;
        if (inTestBundle)
            bundle.emplace();
        // execute returns a coroutine task; waitFor runs an event loop until it has finished, so
        // the result is complete on the next line.
        const ActionResult result = QCoro::waitFor(m_bridge->actions.execute(action, parameters));
        QVERIFY(!result.success);
        QCOMPARE(result.message, message);
        QVERIFY(result.output.isEmpty());
        // One project must remain: a refused retire or archive may not remove it from the cache.
        QCOMPARE(m_bridge->store.state().cachedFolders.size(), size_t(1));
        QCOMPARE(m_bridge->store.state().cachedFolders.front().data->decision->verdict, Verdict::Stopp);
    }

    // The advertised list is the fixed one, in its order, in either bundle: an action a feature
    // registered runs without joining it.
    void theAdvertisedListIsFixed_data()
    {
        QTest::addColumn<bool>("inTestBundle");
        QTest::newRow("normal bundle") << false;
        QTest::newRow("test bundle") << true;
    }
    void theAdvertisedListIsFixed()
    {
        QFETCH(bool, inTestBundle);
        // This registry belongs to the test alone, so featureChange doesn't end up in the
        // fixture's registry. It is declared before the provider that receives its address and so
        // outlives it.
        MainRegistry registry(m_bridge->store);
        registry.bridge().addAction(u"featureChange"_qs, BridgeAction::now(ActionClass::reads, [](const Parameters&) {
                                        return ActionResult::ok(u"changed"_qs);
                                    }));
        std::optional<test::InTestBundle> bundle;
        if (inTestBundle)
            bundle.emplace();
        const WibbeltActionProvider actions(m_bridge->store, &registry);
        const QStringList advertised{
            u"triage"_qs,           u"deepAnalyze"_qs,     u"fullAnalysis"_qs,   u"retire"_qs,
            u"reactivate"_qs,       u"openEditor"_qs,      u"potential"_qs,      u"demand"_qs,
            u"implementation"_qs,   u"setupCheck"_qs,      u"marketing"_qs,      u"archiveProject"_qs,
            u"resonanceVerdict"_qs, u"maintenanceTick"_qs, u"chatSend"_qs,       u"missionGenerate"_qs,
            u"missionStatus"_qs,    u"steeringAccept"_qs,  u"steeringDecide"_qs, u"steeringUndo"_qs,
            u"steeringArchive"_qs,  u"missionStart"_qs,    u"missionApprove"_qs, u"missionCancel"_qs};
        // QStringList is compared by length, content and order. A new advertised action, a moved
        // one or featureChange joining the list would fail here.
        QCOMPARE(actions.availableActions(), advertised);
    }

    // A registered action runs under its class's guard, advertised or not.
    void aRegisteredActionRunsUnderItsGuard()
    {
        MainRegistry registry(m_bridge->store);
        registry.bridge().addAction(u"featureChange"_qs,
                                    BridgeAction::now(ActionClass::changesData, [](const Parameters&) {
                                        return ActionResult::ok(u"changed"_qs);
                                    }));
        WibbeltActionProvider actions(m_bridge->store, &registry);
        QCOMPARE(actions.actionClasses().value(u"featureChange"_qs), ActionClass::changesData);
        // The fallback is destructive so that a missing reloadCaches can't pass as reads. The
        // action has a class although it is not in the advertised list.
        QCOMPARE(actions.actionClasses().value(u"reloadCaches"_qs, ActionClass::destructive), ActionClass::reads);
        // No bundle object exists yet, so the changesData class alone causes the refusal; the
        // action itself would have answered "changed".
        QCOMPARE(QCoro::waitFor(actions.execute(u"featureChange"_qs, {})).message,
                 u"featureChange runs only in the rovivotest bundle"_qs);
        // The same provider now runs the same action. The guard is thus checked at each call and
        // not fixed when the provider is built.
        const test::InTestBundle bundle;
        QCOMPARE(QCoro::waitFor(actions.execute(u"featureChange"_qs, {})).message, u"changed"_qs);
    }

private:
    // Held by pointer so that init can build a new store, registry and provider for each row.
    std::unique_ptr<test::BridgeStore> m_bridge;
};

TAVRIN_TEST(ActionProviderTest)

#include "ActionProviderTest.moc"
