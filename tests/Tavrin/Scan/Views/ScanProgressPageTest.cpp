/*
 * Drives the scan page against a store fixture and a log file in the test home folder, then checks
 * the widgets it finds by object name or button text. The page takes its log reader as a function,
 * so a test can hand it LogTail::read itself or a wrapper that counts calls. Most tests play a
 * scan by setting the store's fields by hand, and one starts a real git scan. Changes in the store
 * show in the widgets at once and are checked without a wait, while log lines come from a worker
 * and have to be waited for. The fixture is declared before the page, so the page is destroyed
 * first and does not outlive its store.
 */
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Scan/LogTail.h"
#include "Tavrin/Scan/Views/ScanProgressPage.h"
#include "Tavrin/Scan/Views/ScanViews.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace tavrin;
using test::StoreFixture;

namespace {

QString scanPageLog()
{
    return test::homeDir() + "/scan-page.log";
}

// The reader the page uses, counting its reads and noting whether one ran on the GUI thread.
struct ScanPageReads {
    // Atomic because the worker counts up while the test thread looks on.
    std::atomic<int> count = 0;
    // Goes up and is not lowered again, so one read on the wrong thread is enough to fail the
    // test.
    std::atomic<bool> onGuiThread = false;
};

// Has to be called on the GUI thread, since the thread it runs on is the one later reads are
// compared with. The returned function holds its own share of the counters, so they stay alive
// even if a read is still running when the test body has ended.
ScanProgressPage::LogReader scanPageReader(const std::shared_ptr<ScanPageReads>& reads)
{
    QThread* gui = QThread::currentThread();
    return [reads, gui](const QString& path) {
        if (QThread::currentThread() == gui)
            reads->onGuiThread = true;
        ++reads->count;
        return LogTail::read(path);
    };
}

// The log lines the page shows, top to bottom.
QStringList scanPageShownLines(const ScanProgressPage& page)
{
    QStringList lines;
    // The order is that of the child list, so it matches the screen as long as the page adds its
    // labels in line order. The scroll area is found while hidden too, which lets a test ask for
    // the lines of an empty log.
    for (const KitLabel* label : page.findChild<QScrollArea*>("scanLog")->findChildren<KitLabel*>())
        lines << label->text();
    return lines;
}

// The text must match in full, and null means that no button has it. Hidden buttons are found as
// well, so callers ask isVisibleTo to learn what is on offer.
QPushButton* scanPageButton(const ScanProgressPage& page, const QString& text)
{
    for (QPushButton* button : page.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

QString scanPageText(const ScanProgressPage& page, const QString& name)
{
    return page.findChild<KitLabel*>(name)->text();
}

} // namespace

// The scan page: it follows the store's scan, and reads the end of the log off the GUI thread.
class ScanProgressPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row, so no log is left over from the one before. Without
    // a file there is nothing to remove, and the result is ignored.
    void init() { QFile::remove(scanPageLog()); }

    void theLogIsReadOnAWorkerAndFollowedWhileScanning()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        // Set before the page is built, so the page finds a scan already going.
        store.set(&StoreState::isScanning, true);
        test::writeFile(scanPageLog(), "one\n✅ two\n");
        auto reads = std::make_shared<ScanPageReads>();
        ScanProgressPage page(store, scanPageLog(), scanPageReader(reads));
        QVERIFY(scanPageShownLines(page).isEmpty()); // nothing read on the spot
        // The worker's result is delivered through the event loop, which the macro keeps running
        // until the lines match or its time is up.
        QTRY_COMPARE(scanPageShownLines(page), (QStringList{"one", "✅ two"}));
        // The page is never shown here, so isVisible would be false for all its children.
        // isVisibleTo tells whether the block would appear along with the page.
        QVERIFY(page.findChild<QScrollArea*>("scanLog")->isVisibleTo(&page));

        // The log grows while the page is shown: at most eight lines, the newest last.
        QFile log(scanPageLog());
        QVERIFY(log.open(QIODevice::Append));
        for (int i = 3; i <= 12; ++i)
            log.write("line " + QByteArray::number(i) + "\n");
        // The lines may sit in the file's buffer until it is closed, so this has to come before
        // the wait.
        log.close();
        QTRY_COMPARE(scanPageShownLines(page).last(), QString("line 12"));
        QCOMPARE(scanPageShownLines(page).size(), 8);
        QCOMPARE(scanPageShownLines(page).first(), QString("line 5"));
        // The page keeps all the lines it was given, and the limit of eight is for the labels.
        QCOMPARE(page.logLines().size(), 12);
        // One read for the first two lines and at least one more for the grown file.
        QVERIFY(reads->count >= 2);
        QVERIFY(!reads->onGuiThread);
        store.set(&StoreState::isScanning, false); // no scan task to wait for
    }

    void afterTheScanTheLogIsReadOnce()
    {
        StoreFixture stores;
        test::writeFile(scanPageLog(), "before\n");
        auto reads = std::make_shared<ScanPageReads>();
        ScanProgressPage page(stores.store(), scanPageLog(), scanPageReader(reads));
        // Waiting here makes sure the first read is over before the file changes. Otherwise that
        // read could pick up the second line.
        QTRY_COMPARE(page.logLines(), QStringList{"before"});
        test::writeFile(scanPageLog(), "before\nafter\n");
        // The page's refresh tells of no look that read nothing: three of its intervals.
        QVERIFY(!QTest::qWaitFor([&reads] { return reads->count.load() > 1; }, 3 * ScanProgressPage::refreshMs));
        // The file holds two lines by now, so an unchanged list shows that the page still has its
        // first reading.
        QCOMPARE(page.logLines(), QStringList{"before"});
        QVERIFY(!reads->onGuiThread);
    }

    void logBlockOnlyWithLines_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<missing>": no file
        QTest::addColumn<QStringList>("shown");
        // A missing file still gives one line of text, so the block is shown, whereas an empty
        // file gives none and the block stays hidden.
        QTest::newRow("missing") << QByteArray("<missing>") << QStringList{"(empty)"};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("invalid byte") << QByteArray("a\xff\n") << QStringList{"a\uFFFD"};
    }
    void logBlockOnlyWithLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, shown);
        StoreFixture stores;
        if (content != "<missing>")
            test::writeFile(scanPageLog(), content);
        ScanProgressPage page(stores.store(), scanPageLog(), LogTail::read);
        // An empty log looks the same as one not yet read, so the test waits for the signal and
        // not for a text. The spy is in time because no event loop has run since the page was
        // built.
        QSignalSpy read(&page, &ScanProgressPage::logRead);
        QVERIFY(read.wait());
        QCOMPARE(page.findChild<QScrollArea*>("scanLog")->isVisibleTo(&page), !shown.isEmpty());
        QCOMPARE(scanPageShownLines(page), shown);
    }

    void followsTheStoresScanState()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        // Gives the page a selection to clear, which the last click is checked by.
        store.setMainSelection(QString("tool:scan"));
        ScanProgressPage page(store, scanPageLog(), LogTail::read);
        auto* current = page.findChild<QWidget*>("currentScanProject");
        // Not scanning: a project name alone shows no row, and only Close is offered.
        store.set(&StoreState::currentScanProject, std::optional<QString>("atlas"));
        QVERIFY(!current->isVisibleTo(&page));
        QVERIFY(scanPageButton(page, "Close")->isVisibleTo(&page));
        QVERIFY(!scanPageButton(page, "Cancel")->isVisibleTo(&page));

        {
            // The batch ends with this block, before the widgets are looked at.
            const WibbeltStore::Batch batch(store);
            store.set(&StoreState::isScanning, true);
            store.set(&StoreState::scanMode, ScanMode::Ai);
            store.set(&StoreState::scanTotal, qint64(3));
            store.set(&StoreState::scanCompleted, qint64(2));
            store.reportStatus(lcStore(), "Rating atlas");
        }
        QVERIFY(current->isVisibleTo(&page));
        QCOMPARE(scanPageText(page, "scanCount"), QString("2 / 3 projects"));
        // Two of three is 66.67 percent, and the figure is cut, not rounded up to 67.
        QCOMPARE(scanPageText(page, "scanPercent"), QString("66%"));
        QCOMPARE(scanPageText(page, "scanStatus"), QString("Rating atlas"));
        QVERIFY(!scanPageButton(page, "Close")->isVisibleTo(&page));
        QVERIFY(scanPageButton(page, "Run in Background")->isVisibleTo(&page));
        test::writeFile(scanPageLog(),
                        "[2026-03-01 10:00:00.000] INFO ✅ beacon rated 72\n"
                        "[2026-03-01 10:00:01.000] ERROR atlas: no answer\nplain line\n");
        // Asks for a read now instead of waiting for the next interval. The lines still arrive
        // later, hence the wait that follows.
        page.refreshLog();
        QTRY_COMPARE(scanPageShownLines(page).size(), 3);
        QVERIFY(!test::screenshot(page, "ScanPage-scanning", QSize(1100, 500)).isNull());

        scanPageButton(page, "Cancel")->click();
        QCOMPARE(scanPageText(page, "scanStatus"), QString("Scan canceled"));
        scanPageButton(page, "Run in Background")->click();
        QCOMPARE(store.state().mainSelection, std::nullopt); // the scan goes on unseen
        store.set(&StoreState::isScanning, false); // no scan task to wait for
    }

    // Return closes the page once the scan has ended, but only with the focus on the page.
    void returnClosesTheEndedScanOnly()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        // Focus needs a window that is really shown, so this test does not use a bare page. The
        // layout makes the window the parent of both widgets, and it deletes them.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* elsewhere = new QLineEdit;
        auto* page = new ScanProgressPage(store, scanPageLog(), LogTail::read);
        layout->addWidget(elsewhere);
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString route = "tool:scan";
        store.setMainSelection(route);
        elsewhere->setFocus();
        // Return typed in the line edit must leave the selection alone, though the page beside it
        // has no scan running.
        QTest::keyClick(elsewhere, Qt::Key_Return);
        QCOMPARE(store.state().mainSelection, std::optional(route));

        store.set(&StoreState::isScanning, true);
        scanPageButton(*page, "Cancel")->setFocus();
        QTest::keyClick(scanPageButton(*page, "Cancel"), Qt::Key_Return);
        QCOMPARE(store.state().mainSelection, std::optional(route)); // no Close while scanning
        store.set(&StoreState::isScanning, false);
        // Close is hidden during a scan, so the flag has to fall before the button can take the
        // focus.
        scanPageButton(*page, "Close")->setFocus();
        QTest::keyClick(scanPageButton(*page, "Close"), Qt::Key_Return);
        QCOMPARE(store.state().mainSelection, std::nullopt);
    }

    // A real git scan of the watch folder, followed to its end.
    void followsARealScanToItsEnd()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        stores.watch(stores.repositories("work", {"atlas", "beacon"}));
        ScanProgressPage page(store, scanPageLog(), LogTail::read);
        store.scans().gitScanOnly();
        // The flag is up as soon as the call returns, so this check and the next need no wait.
        QVERIFY(store.state().isScanning);
        QVERIFY(scanPageButton(page, "Cancel")->isVisibleTo(&page));
        QVERIFY(stores.settle());
        QVERIFY(scanPageButton(page, "Close")->isVisibleTo(&page));
        QVERIFY(!scanPageButton(page, "Cancel")->isVisibleTo(&page));
    }

    void theMainWindowBuildsThePage()
    {
        StoreFixture stores;
        MainRegistry registry(stores.store());
        registerScanViews(registry);
        // The caller owns the widget it gets. Being declared last, it is deleted before the
        // registry and the stores.
        std::unique_ptr<QWidget> scan(registry.pages().make(RouteKind::Tool, "scan"));
        // The cast gives null for a missing widget as well as for one of another class, so both
        // fail here.
        QVERIFY(qobject_cast<ScanProgressPage*>(scan.get()));
    }
};

TAVRIN_TEST(ScanProgressPageTest)

#include "ScanProgressPageTest.moc"
