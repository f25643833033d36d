#include "Tavrin/Analyses/AnalysisActions.h"
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Automation/WibbeltStateProvider.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/CalloutViews.h"
#include "Tavrin/Lifecycle/LifecycleActions.h"
#include "Tavrin/Lifecycle/TrashStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Steering/Views/SteeringViews.h"
#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QScopeGuard>
#include <QtTest>

using namespace tavrin;

namespace {

using Verdict = PortfolioDecision::Verdict;
using Parameters = QMap<QString, QString>;

const QString gitSilent = QStringLiteral("Git didn’t answer, so nothing is proven");

// A cached project whose folder does not exist, so that Git answers nothing for it.
FolderCache project(const QString& name, std::optional<Verdict> verdict, bool frozen = false)
{
    WibbeltData data;
    data.frozen = frozen;
    if (verdict) {
        PortfolioDecision decision;
        decision.verdict = *verdict;
        data.decision = decision;
    }
    return {QUuid::createUuid(), name, test::homeDir() + QStringLiteral("/gone/") + name, data, true};
}

TrashCheck check(const QString& name, std::optional<QString> blocker)
{
    TrashCheck check;
    check.item.name = name;
    check.blocker = std::move(blocker);
    return check;
}

// The store's own test bundle for the span of one test.
class InTestBundle final {
public:
    InTestBundle()
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier() + QStringLiteral(".rovivotest"));
    }
    ~InTestBundle() { locations::setBundleIdentifier(std::nullopt); }
    InTestBundle(const InTestBundle&) = delete;
    InTestBundle& operator=(const InTestBundle&) = delete;
};

} // namespace

// The application's actions against a store of their own: the Trash actions work on the
// projects decided "stop" that may go and keep the check for the snapshot, the deep batch names
// its projects or refuses before it starts, and the editor opens a cached project's folder.
class ActionProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_ledger = std::make_unique<DecisionLedgerStore>(QDir::home().filePath(QStringLiteral("decisions.json")));
        m_store = std::make_unique<WibbeltStore>(*m_ledger);
        m_store->attach<TrashStore>();
        // Steering's decisions come from its registration, as in the application; the Trash,
        // retiring and the analyses from their features' bridges.
        m_registry = std::make_unique<MainRegistry>(*m_store);
        registerSteeringViews(*m_registry);
        m_registry->addBridge(lifecycleActions);
        m_registry->addBridge(analysisActions);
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

    void theSnapshotShowsTheKeptChecks_data()
    {
        QTest::addColumn<std::vector<TrashCheck>>("checks");
        QTest::addColumn<QString>("ready");
        QTest::addColumn<QString>("blocked");
        QTest::newRow("none") << std::vector<TrashCheck>{} << ""
                              << "";
        QTest::newRow("all ready") << std::vector<TrashCheck>{check(u"a"_qs, {}), check(u"b"_qs, {})} << "a, b"
                                   << "";
        QTest::newRow("mixed, in order") << std::vector<TrashCheck>{check(u"a"_qs, u"open PR"_qs), check(u"b"_qs, {}),
                                                                    check(u"c"_qs, gitSilent)}
                                         << "b" << u"a: open PR | c: "_qs + gitSilent;
        QTest::newRow("all blocked") << std::vector<TrashCheck>{check(u"a"_qs, u"it’s a watch folder"_qs)} << ""
                                     << "a: it’s a watch folder";
    }
    void theSnapshotShowsTheKeptChecks()
    {
        QFETCH(std::vector<TrashCheck>, checks);
        QFETCH(QString, ready);
        QFETCH(QString, blocked);
        const WibbeltStateProvider state(*m_store, m_registry.get());
        // Before any check the keys are there, empty.
        QCOMPARE(state.capture(QDateTime::currentDateTimeUtc()).value(u"trash.ready"_qs, u"absent"_qs), QString());
        QSignalSpy changed(&m_store->slice<TrashStore>(), &TrashStore::lastTrashChecksChanged);
        m_store->slice<TrashStore>().setLastTrashChecks(checks);
        QCOMPARE(changed.size(), 1);
        const QMap<QString, QString> snapshot = state.capture(QDateTime::currentDateTimeUtc());
        QCOMPARE(snapshot.value(u"trash.ready"_qs), ready);
        QCOMPARE(snapshot.value(u"trash.blocked"_qs), blocked);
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

    // Only "atlas" is decided stop and free to go: the undecided, the continued and the frozen
    // project are neither checked nor moved.
    void theTrashActionsTakeOnlyProjectsDecidedStop()
    {
        m_store->setCachedFolders(std::vector<FolderCache>{
            project(u"atlas"_qs, Verdict::Stopp), project(u"beacon"_qs, std::nullopt),
            project(u"comet"_qs, Verdict::Weiter), project(u"delta"_qs, Verdict::Stopp, true)});
        m_store->slice<TrashStore>().setLastTrashChecks({check(u"earlier"_qs, {})});
        const ActionResult checked = QCoro::waitFor(m_actions->execute(u"trashCheck"_qs, {}));
        QVERIFY(checked.success);
        QCOMPARE(checked.message, u"0 ready"_qs);
        const QMap<QString, QString> snapshot =
            WibbeltStateProvider(*m_store, m_registry.get()).capture(QDateTime::currentDateTimeUtc());
        QCOMPARE(snapshot.value(u"trash.ready"_qs), QString());
        QCOMPARE(snapshot.value(u"trash.blocked"_qs), u"atlas: "_qs + gitSilent);

        const InTestBundle bundle;
        const ActionResult moved = QCoro::waitFor(m_actions->execute(u"steeringTrash"_qs, {}));
        QVERIFY(moved.success);
        QCOMPARE(moved.message, u"0 in the Trash · 1 changed since the list and stayed: atlas"_qs);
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
        const FolderCache atlas = project(u"atlas"_qs, Verdict::Stopp);
        m_store->setCachedFolders(std::vector<FolderCache>{atlas});
        std::optional<InTestBundle> bundle;
        if (inTestBundle)
            bundle.emplace();
        const ActionResult result = QCoro::waitFor(m_actions->execute(action, parameters));
        QVERIFY(!result.success);
        QCOMPARE(result.message, message);
        QVERIFY(result.output.isEmpty());
        QCOMPARE(m_store->state().cachedFolders.size(), size_t(1));
        QCOMPARE(m_store->state().cachedFolders.front().data->decision->verdict, Verdict::Stopp);
    }

    void theDeepBatchRefusesBeforeItStarts_data()
    {
        QTest::addColumn<QStringList>("cached");
        QTest::addColumn<Parameters>("parameters");
        QTest::addColumn<QString>("message");
        QTest::newRow("an unknown name among known ones")
            << QStringList{u"atlas"_qs} << Parameters{{u"projects"_qs, u"atlas,nowhere,,gone"_qs}}
            << "project not found: nowhere, gone";
        QTest::newRow("case matters") << QStringList{u"atlas"_qs} << Parameters{{u"projects"_qs, u"Atlas"_qs}}
                                      << "project not found: Atlas";
        QTest::newRow("an empty list") << QStringList{u"atlas"_qs} << Parameters{{u"projects"_qs, u""_qs}}
                                       << "no projects to analyse";
        QTest::newRow("no project discovered")
            << QStringList{} << Parameters{{u"force"_qs, u"1"_qs}} << "no projects to analyse";
    }
    void theDeepBatchRefusesBeforeItStarts()
    {
        QFETCH(QStringList, cached);
        QFETCH(Parameters, parameters);
        QFETCH(QString, message);
        std::vector<FolderCache> folders;
        for (const QString& name : cached)
            folders.push_back(project(name, std::nullopt));
        m_store->setCachedFolders(std::move(folders));
        const QString status = m_store->state().statusMessage;
        const ActionResult result = QCoro::waitFor(m_actions->execute(u"deepBatch"_qs, parameters));
        QVERIFY(!result.success);
        QCOMPARE(result.message, message);
        QCOMPARE(m_store->state().statusMessage, status);
    }

    void openEditorOpensTheProjectsFolder_data()
    {
        QTest::addColumn<Parameters>("parameters");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("message");
        QTest::newRow("known") << Parameters{{u"project"_qs, u"atlas"_qs}} << true << "opened editor: atlas";
        QTest::newRow("unknown") << Parameters{{u"project"_qs, u"nowhere"_qs}} << false << "project not found";
        QTest::newRow("not named") << Parameters{} << false << "project not found";
    }
    void openEditorOpensTheProjectsFolder()
    {
        QFETCH(Parameters, parameters);
        QFETCH(bool, opened);
        QFETCH(QString, message);
        // The editor's launcher, first on the search path, notes each folder it was given.
        const QString bin = test::homeDir() + u"/editor-bin"_qs;
        const QString noted = test::homeDir() + u"/editor-args"_qs;
        QFile::remove(noted);
        test::writeFile(bin + u"/code"_qs, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + noted.toUtf8() + "\"\n");
        QFile(bin + u"/code"_qs).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ':' + path);
        const auto restore = qScopeGuard([path] { qputenv("PATH", path); });
        const FolderCache atlas = project(u"atlas"_qs, std::nullopt);
        m_store->setCachedFolders(std::vector<FolderCache>{atlas});

        const ActionResult result = QCoro::waitFor(m_actions->execute(u"openEditor"_qs, parameters));
        QCOMPARE(result.success, opened);
        QCOMPARE(result.message, message);
        if (!opened) {
            // Opening a known project afterwards is the event to wait for: the launcher then
            // holds that one folder and nothing from the refused call before it.
            const Parameters known{{u"project"_qs, u"atlas"_qs}};
            QVERIFY(QCoro::waitFor(m_actions->execute(u"openEditor"_qs, known)).success);
        }
        QTRY_COMPARE(test::readFile(noted), atlas.path.toUtf8() + '\n');
    }

    // The capture shortcut's action stores a text once; capturing it again brings it back up.
    void captureCalloutStoresATextOnce()
    {
        const InTestBundle bundle; // a callout is stored data
        const auto finds = std::make_shared<FindStore>(QDir::home().filePath(u"callouts.db"_qs));
        m_store->attachOnce<CalloutStore>().installCallouts(finds, [] { return QDateTime::currentDateTimeUtc(); });
        MainRegistry registry(*m_store);
        registerCalloutViews(registry);
        WibbeltActionProvider actions(*m_store, &registry);
        const ActionResult missing = QCoro::waitFor(actions.execute(u"captureCallout"_qs, {}));
        QVERIFY(!missing.success);
        QCOMPARE(missing.message, u"no text to capture"_qs);

        const Parameters text{{u"text"_qs, u"Try the new linker"_qs}};
        QVERIFY(QCoro::waitFor(actions.execute(u"captureCallout"_qs, text)).success);
        const ActionResult again = QCoro::waitFor(actions.execute(u"captureCallout"_qs, text));
        QVERIFY(again.success);
        QCOMPARE(again.message, u"📌 Already captured — brought back up: Try the new linker"_qs);
        QCOMPARE(finds->all().size(), size_t(1));
        QCOMPARE(
            WibbeltStateProvider(*m_store, &registry).capture(QDateTime::currentDateTimeUtc()).value(u"callouts"_qs),
            u"1"_qs);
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
        QVERIFY(advertised.contains(u"tickRows"_qs));
        QVERIFY(advertised.contains(u"featureChange"_qs));
        QCOMPARE(advertised, actions.actionClasses().keys());
        QCOMPARE(actions.actionClasses().value(u"featureChange"_qs), ActionClass::changesData);
        QStringList sorted = advertised;
        sorted.sort();
        QCOMPARE(advertised, sorted);

        QCOMPARE(QCoro::waitFor(actions.execute(u"featureChange"_qs, {})).message,
                 u"featureChange runs only in the rovivotest bundle"_qs);
        const InTestBundle bundle;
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
