#include "Tavrin/MainWindow/Views/WidePageHeader.h"
#include "Tavrin/DesignKit/PlatformText.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "tests/Tavrin/MainWindow/Shell/ShellFixture.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

// The bar above a wide page: back to the list page it came from, and the page's title.
class WidePageHeaderTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headerOfEveryWideRoute_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("title");
        QTest::newRow("scan tool") << MainList::Mac << u"tool:scan"_qs << u"Scan"_qs;
        QTest::newRow("table") << MainList::Alle << u"table"_qs << u"Project Table"_qs;
        QTest::newRow("calendar") << MainList::Ziele << u"calendar"_qs << u"Calendar"_qs;
        QTest::newRow("web without title") << MainList::Heute << u"tool:web"_qs << QString();
        QTest::newRow("tool in other case") << MainList::Heute << u"tool:Scan"_qs << QString();
        QTest::newRow("no tool named") << MainList::Weiter << u"tool:"_qs << QString();
    }
    void headerOfEveryWideRoute()
    {
        QFETCH(MainList, list);
        QFETCH(QString, route);
        QFETCH(QString, title);
        ShellFixture fixture;
        WibbeltStore& store = fixture.store();
        MainWindow::show(list, route);
        MainWindowView& window = *MainWindow::window();
        QVERIFY(window.isWide());
        WidePageHeader& header = window.wideHeader();
        QVERIFY(header.isVisible());
        QCOMPARE(header.backButton()->text(), PlatformText::onControl(mainLists::title(list)));
        QCOMPARE(header.backButton()->toolTip(), u"Back to the list"_qs);
        QCOMPARE(header.titleLabel()->text(), title);
        QCOMPARE(header.height(), 40);

        // The label follows the list; going back shows the three columns on that list.
        store.set(&StoreState::mainList, MainList::Laeuft);
        QCOMPARE(header.backButton()->text(), PlatformText::onControl(mainLists::title(MainList::Laeuft)));
        header.backButton()->click();
        QCOMPARE(store.state().mainSelection, std::nullopt);
        QCOMPARE(store.state().mainList, MainList::Laeuft);
        QVERIFY(!window.isWide());
        QVERIFY(window.listColumn().isVisible());
    }

    // The header stays above the hosted page, which fills the rest.
    void hostedPageBelowTheHeader()
    {
        ShellFixture fixture;
        MainWindow::showTool(MainTool::Scan);
        MainWindowView& window = *MainWindow::window();
        QWidget* page = window.widePage();
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible());
        const WidePageHeader& header = window.wideHeader();
        QCOMPARE(page->mapTo(&window, QPoint(0, 0)).y(), header.mapTo(&window, QPoint(0, header.height())).y());
        QCOMPARE(page->width(), header.width());
    }
};

TAVRIN_TEST(WidePageHeaderTest)
#include "WidePageHeaderTest.moc"
