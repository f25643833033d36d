/*
 * Runs the vaultSync action twice on one store, first with no vault configured and then with a
 * temporary folder as the vault and writing switched on. In between it writes an earlier export
 * record, puts one callout into the store and sets the config. The second run must report one
 * filed callout and leave its note in the vault.
 */
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/VaultExportRecord.h"
#include "Tavrin/Callouts/Views/CalloutViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

// The notes vault through the automation bridge: "vaultSync" re-reads the vault, writes back
// and answers with the run's result line.
class VaultActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void syncsTheVault()
    {
        // Writing into the user's notes is test-bundle work.
        locations::setBundleIdentifier(locations::releaseBundleIdentifier() + u".rovivotest"_qs);
        // Restores the identifier on every way out, including the early return of a failed check.
        // Being declared first, it does so after the store and ledger are gone.
        const auto bundle = qScopeGuard([] { locations::setBundleIdentifier(std::nullopt); });
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        store.attach<CalloutStore>();
        MainRegistry registry(store);
        registerCalloutViews(registry);
        WibbeltActionProvider actions(store, &registry);
        const ActionResult none = QCoro::waitFor(actions.execute(u"vaultSync"_qs, {}));
        // Having nothing to sync is no failure: the action succeeds and its message gives the
        // reason.
        QVERIFY(none.success);
        QCOMPARE(none.message, u"no vault or writing off"_qs);

        QTemporaryDir vault;
        // The record is dated an hour back and the callout below one minute back, so the callout
        // is newer than the last export.
        test::writeFile(VaultExportRecord::path(),
                        VaultExportRecord{QDateTime::currentDateTimeUtc().addSecs(-3600), {}}.toJson());
        Find callout;
        callout.id = QUuid::createUuid();
        callout.source = u"watch"_qs;
        callout.title = u"Call the harbour office"_qs;
        callout.rawValue = *callout.title;
        callout.capturedAt = QDateTime::currentDateTimeUtc().addSecs(-60);
        store.attachOnce<CalloutStore>().setFinds(std::vector<Find>{callout});
        WibbeltConfig config = store.state().config;
        config.vaultPath = vault.path();
        config.vaultWriteEnabled = true;
        store.setConfig(config);
        const ActionResult synced = QCoro::waitFor(actions.execute(u"vaultSync"_qs, {}));
        QVERIFY(synced.success);
        // Only the end of the line is compared; its beginning is shown when the check fails.
        QVERIFY2(synced.message.endsWith(u": updated 0 project notes, filed 1 callout"_qs), qPrintable(synced.message));
        // The note's name comes from the callout's title.
        QVERIFY(QFile::exists(vault.path() + u"/00 Eingang/Notiz - Call the harbour office.md"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(store.ledgerRestore().idle(), 20000);
    }
};

TAVRIN_TEST(VaultActionsTest)
#include "VaultActionsTest.moc"
