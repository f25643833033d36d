/*
 * Runs the captureCallout action three times against one store: without a text, with a new text,
 * and with the same text again. The missing text is refused, the first capture stores a callout,
 * and the second succeeds without adding a row. The database and the snapshot's callouts key must
 * then agree on a count of one.
 */
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Automation/WibbeltStateProvider.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/CalloutViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/TestBundle.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QtTest>

using namespace tavrin;

// The capture shortcut's action through the automation bridge: it stores a text once, and
// capturing it again brings it back up.
class CaptureActionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captureCalloutStoresATextOnce()
    {
        // Declared first, so it is destroyed last and the test bundle stays in force until the
        // provider, store and ledger are gone.
        const test::InTestBundle bundle; // a callout is stored data
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        const auto finds = std::make_shared<FindStore>(QDir::home().filePath(u"callouts.db"_qs));
        store.attachOnce<CalloutStore>().installCallouts(finds, [] { return QDateTime::currentDateTimeUtc(); });
        MainRegistry registry(store);
        registerCalloutViews(registry);
        WibbeltActionProvider actions(store, &registry);
        const ActionResult missing = QCoro::waitFor(actions.execute(u"captureCallout"_qs, {}));
        QVERIFY(!missing.success);
        QCOMPARE(missing.message, u"no text to capture"_qs);

        const QMap<QString, QString> text{{u"text"_qs, u"Try the new linker"_qs}};
        QVERIFY(QCoro::waitFor(actions.execute(u"captureCallout"_qs, text)).success);
        const ActionResult again = QCoro::waitFor(actions.execute(u"captureCallout"_qs, text));
        QVERIFY(again.success);
        // A repeat counts as success, and only the message tells it from a first capture. It ends
        // in the captured text itself.
        QCOMPARE(again.message, u"📌 Already captured — brought back up: Try the new linker"_qs);
        // Counted in the database, not in the store's list, so a duplicate row could not hide
        // behind a list that was not reloaded.
        QCOMPARE(finds->all().size(), size_t(1));
        QCOMPARE(WibbeltStateProvider(store, &registry).capture(QDateTime::currentDateTimeUtc()).value(u"callouts"_qs),
                 u"1"_qs);
        // The ledger restore's worker reads the ledger: it must have ended before the ledger goes.
        QTRY_VERIFY_WITH_TIMEOUT(store.ledgerRestore().idle(), 20000);
    }
};

TAVRIN_TEST(CaptureActionTest)

#include "CaptureActionTest.moc"
