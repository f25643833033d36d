#include "Tavrin/Analyses/AnalysisBridge.h"
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Automation/WibbeltStateProvider.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QTimer>
#include <QtTest>

using namespace tavrin;

namespace {

using BatchParameters = QMap<QString, QString>;

// What lets the held scan go on: a signal of its own, as QTimer::timeout's private argument is
// handed to an awaiting coroutine as a null reference.
class ScanRelease final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void released();
};

} // namespace

// The deep batch through the automation bridge, against a store of its own: it names its
// projects or refuses before it starts, leaving the status line as it was.
class DeepBatchActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theDeepBatchRefusesBeforeItStarts_data()
    {
        QTest::addColumn<QStringList>("cached");
        QTest::addColumn<BatchParameters>("parameters");
        QTest::addColumn<QString>("message");
        QTest::newRow("an unknown name among known ones")
            << QStringList{u"atlas"_qs} << BatchParameters{{u"projects"_qs, u"atlas,nowhere,,gone"_qs}}
            << "project not found: nowhere, gone";
        QTest::newRow("case matters") << QStringList{u"atlas"_qs} << BatchParameters{{u"projects"_qs, u"Atlas"_qs}}
                                      << "project not found: Atlas";
        QTest::newRow("an empty list") << QStringList{u"atlas"_qs} << BatchParameters{{u"projects"_qs, u""_qs}}
                                       << "no projects to analyse";
        QTest::newRow("no project discovered")
            << QStringList{} << BatchParameters{{u"force"_qs, u"1"_qs}} << "no projects to analyse";
    }
    void theDeepBatchRefusesBeforeItStarts()
    {
        QFETCH(QStringList, cached);
        QFETCH(BatchParameters, parameters);
        QFETCH(QString, message);
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        MainRegistry registry(store);
        registry.bridge().add(analysisBridge);
        WibbeltActionProvider actions(store, &registry);
        std::vector<FolderCache> folders;
        for (const QString& name : cached)
            folders.push_back(test::absentProject(name));
        store.setCachedFolders(std::move(folders));
        const QString status = store.state().statusLine();
        const ActionResult result = QCoro::waitFor(actions.execute(u"deepBatch"_qs, parameters));
        QVERIFY(!result.success);
        QCOMPARE(result.message, message);
        QCOMPARE(store.state().statusLine(), status);
        // The ledger restore's worker reads the ledger: it must have ended before the ledger goes.
        QTRY_VERIFY_WITH_TIMEOUT(store.ledgerRestore().idle(), 20000);
    }
    // The bridge says whether its triage started, and a scan counts as running from its task's
    // start, so that a caller waiting for it to end waits for the whole scan.
    void aTriageWhileAScanRunsSaysSo()
    {
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        MainRegistry registry(store);
        registry.bridge().add(analysisBridge);
        WibbeltActionProvider actions(store, &registry);
        const auto scanning = [&] {
            return WibbeltStateProvider(store).capture(QDateTime::currentDateTimeUtc()).value(u"scanning"_qs);
        };
        QCOMPARE(scanning(), u"false"_qs);
        // A scan whose first step (as the triage's look at the disk) has not ended.
        ScanRelease release;
        store.scans().startScan(
            [&release](std::stop_token) -> QCoro::Task<> { co_await qCoro(&release, &ScanRelease::released); });
        QCOMPARE(scanning(), u"true"_qs);
        const ActionResult result = QCoro::waitFor(actions.execute(u"triage"_qs, {}));
        QVERIFY(result.success);
        QCOMPARE(result.message, u"a scan was already running: no triage started, the running scan goes on"_qs);
        QTimer::singleShot(0, &release, &ScanRelease::released);
        QTRY_COMPARE_WITH_TIMEOUT(scanning(), u"false"_qs, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(store.ledgerRestore().idle(), 20000);
    }
};

TAVRIN_TEST(DeepBatchActionsTest)

#include "DeepBatchActionsTest.moc"
