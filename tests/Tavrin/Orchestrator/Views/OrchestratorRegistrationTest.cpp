/*
 * Calls registerOrchestratorViews on a fresh MainRegistry and checks what is there afterwards,
 * then runs one of the registered actions for real. UsageStore has to be attached first, because
 * the registration takes it as an argument. Actions and snapshot readers are reached through
 * registry.bridge(), so the tests use the orchestrator without building its store or page
 * themselves.
 */
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Orchestrator/Orchestrator.h"
#include "Tavrin/Orchestrator/OrchestratorStore.h"
#include "Tavrin/Orchestrator/Views/OrchestratorViews.h"
#include "Tavrin/Usage/UsageStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QtTest>

using namespace tavrin;

// The orchestrator as one folder: its registration attaches its slice and adds its page, its
// snapshot keys and its bridge actions, each action with its class.
class OrchestratorRegistrationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registersEverythingItAdds()
    {
        test::StoreFixture fixture;
        // The slice must be absent here, or finding it after the registration would say nothing
        // about who attached it.
        QVERIFY(!fixture.store().findSlice<OrchestratorStore>());
        MainRegistry registry(fixture.store());
        registerOrchestratorViews(registry, registry.attachSlice<UsageStore>());
        QVERIFY(fixture.store().findSlice<OrchestratorStore>());
        QVERIFY(registry.pages().has(RouteKind::Orchestrator));

        QMap<QString, ActionClass> classes;
        for (const auto& [name, action] : registry.bridge().actions())
            classes.insert(name, action.actionClass);
        // The whole map is compared, so an added, missing or reclassified action fails here. The
        // parentheses around the QMap keep the preprocessor from splitting its commas into extra
        // macro arguments.
        QCOMPARE(classes,
                 (QMap<QString, ActionClass>{{u"orchestratorAsk"_qs, ActionClass::reads},
                                             {u"orchestratorPrepare"_qs, ActionClass::reads},
                                             {u"sessionSend"_qs, ActionClass::destructive}}));

        QMap<QString, QString> snapshot;
        // The readers write into one shared map. No question has been asked yet, so it holds no
        // failure, nothing running and zero turns.
        for (const auto& reader : registry.bridge().snapshotReaders())
            reader(snapshot, QDateTime::currentDateTimeUtc());
        QCOMPARE(snapshot,
                 (QMap<QString, QString>{{u"orchestrator.failed"_qs, u"no"_qs},
                                         {u"orchestrator.running"_qs, u"no"_qs},
                                         {u"orchestrator.turns"_qs, u"0"_qs}}));
    }

    // The folder is written as a use of the orchestrator writes it, and the action names it;
    // when it cannot be made, the action fails with the reason.
    void orchestratorPrepare()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerOrchestratorViews(registry, registry.attachSlice<UsageStore>());
        const BridgeAction& prepare = registry.bridge().actions().at(u"orchestratorPrepare"_qs);
        const QString folder = Orchestrator::folder();

        // run gives back a coroutine task; QCoro::waitFor keeps the event loop going until the
        // task has finished and returns its result.
        const ActionResult made = QCoro::waitFor(prepare.run({}));
        QVERIFY(made.success);
        QCOMPARE(made.message, folder);
        QCOMPARE(test::readFile(folder + u"/CLAUDE.md"_qs),
                 Orchestrator::instructions(fixture.store().state().config.userNameOrAccount()).toUtf8());

        // The folder made above has to go first, since a file can't take the path of an existing
        // folder. With the file in place the folder can't be created, which brings about the
        // failure without touching permissions.
        QVERIFY(QDir(folder).removeRecursively());
        test::writeFile(folder, "a file where the folder belongs");
        const ActionResult refused = QCoro::waitFor(prepare.run({}));
        QVERIFY(!refused.success);
        QVERIFY2(refused.message.contains(folder), qPrintable(refused.message));
    }
};

TAVRIN_TEST(OrchestratorRegistrationTest)

#include "OrchestratorRegistrationTest.moc"
