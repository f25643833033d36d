#include "Tavrin/MainWindow/Views/WidePageHeader.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/MainWindow/Views/DetailStatusBar.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/WebPagePort.h"
#include "common/PlatformText.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace tavrin;
using test::ShellFixture;

namespace {

// The web page feature as the window meets it through its port: an address and a heading,
// and the watches told of each change.
struct WebStandIn {
    // Empty while no web page is shown; the page factory in webPageFollowsItsPort then names its
    // page "none".
    std::optional<QUrl> address;
    QString title;
    // The QPointer turns null when its receiver is destroyed, so set() passes over that watch
    // instead of calling into a dead object.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> watches;

    void set(std::optional<QUrl> shown, QString heading)
    {
        // Both values are stored before any watch is called, because the callbacks read them back
        // through the port.
        address = std::move(shown);
        title = std::move(heading);
        for (const auto& [receiver, changed] : watches)
            if (receiver)
                changed();
    }
    WebPagePort port(WibbeltStore& store)
    {
        return {.show =
                    [this, &store](const QUrl& shown, const QString& heading) {
                        set(shown, heading);
                        // Selected last, so that whatever the selection opens finds the new
                        // address and heading in place. If the web tool is selected already, the
                        // watches called by set() are what announces the change.
                        store.setMainSelection(mainTools::route(MainTool::Web));
                    },
                .address = [this] { return address; },
                .title = [this] { return title; },
                .watch = [this](QObject* receiver,
                                std::function<void()> changed) { watches.emplace_back(receiver, std::move(changed)); }};
    }
};

} // namespace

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
        // No port is set in this test, so the web tool has no heading to show. The expected null
        // QString equals an empty label text in QCOMPARE.
        QTest::newRow("web without title") << MainList::Heute << u"tool:web"_qs << QString();
        // Tool names are matched with their case: "tool:scan" above has a title, "tool:Scan" has
        // none, though the route is wide all the same.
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
        // The button is expected to carry the title as PlatformText::onControl gives it, not the
        // raw list title.
        QCOMPARE(header.backButton()->text(), PlatformText::onControl(mainLists::title(list)));
        QCOMPARE(header.backButton()->toolTip(), u"Back to the list"_qs);
        QCOMPARE(header.titleLabel()->text(), title);
        QCOMPARE(header.height(), 40);

        // The label follows the list; going back shows the three columns on that list.
        store.set(&StoreState::mainList, MainList::Laeuft);
        QCOMPARE(header.backButton()->text(), PlatformText::onControl(mainLists::title(MainList::Laeuft)));
        // Going back clears the selection but not the list: the window lands on Laeuft, set just
        // above, not on the list the route was opened with.
        header.backButton()->click();
        QCOMPARE(store.state().mainSelection, std::nullopt);
        QCOMPARE(store.state().mainList, MainList::Laeuft);
        QVERIFY(!window.isWide());
        QVERIFY(window.listColumn().isVisible());
    }

    // A wide route that hosts no page is blank under its header: no invitation to pick an item
    // from a list the page does not show; only the window's status line stays at its foot.
    void aRouteHostingNothingStaysBlank_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("tool nobody registered") << u"tool:inbox"_qs;
        QTest::newRow("tool in other case") << u"tool:Scan"_qs;
        QTest::newRow("no tool named") << u"tool:"_qs;
    }
    void aRouteHostingNothingStaysBlank()
    {
        QFETCH(QString, route);
        ShellFixture fixture;
        MainWindow::show(MainList::Heute, route);
        MainWindowView& window = *MainWindow::window();
        // Waits for the header to be shown, since the positions compared below depend on a
        // finished layout.
        QTRY_VERIFY(window.wideHeader().isVisible());
        QCOMPARE(window.widePage(), nullptr);
        QStringList shown;
        // Gathers each visible label with text that lies at or right of the header's left edge.
        // The sidebar falls out by its position, the header's own labels by ancestry and the
        // status line by its parent.
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            // Looks at the direct parent only: a label nested deeper in the status bar would be
            // counted as page text.
            const bool statusLine = qobject_cast<const DetailStatusBar*>(label->parentWidget()) != nullptr;
            if (label->isVisible() && !label->text().isEmpty() && !window.wideHeader().isAncestorOf(label)
                && !statusLine
                && label->mapTo(&window, QPoint(0, 0)).x() >= window.wideHeader().mapTo(&window, QPoint(0, 0)).x())
                shown << label->text();
        }
        // The texts found go into the failure message, which tells at once which label appeared.
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(u" | "_qs)));
        const QList<DetailStatusBar*> bars = window.findChildren<DetailStatusBar*>();
        // The window may hold several status bars; one visible bar is enough.
        QVERIFY(std::any_of(bars.begin(), bars.end(), [](const DetailStatusBar* bar) { return bar->isVisible(); }));
    }

    // The web tool page is headed by the title its port gives and hosted per address: the same
    // address keeps its page (and so its history) when only the heading changes; another
    // address, or none, is a fresh page.
    void webPageFollowsItsPort()
    {
        ShellFixture fixture;
        WibbeltStore& store = fixture.store();
        WebStandIn web;
        fixture.registry().ports().setWebPage(web.port(store));
        int built = 0;
        // Each page is named after the address held when it was built, and the counter tells a
        // reused page from a rebuilt one with the same name.
        fixture.registry().tools().add(MainTool::Web, {.page = [&web, &built] {
                                           auto* page = new QLabel;
                                           page->setObjectName(web.address ? web.address->toString() : u"none"_qs);
                                           ++built;
                                           return page;
                                       }});
        const QUrl first(u"https://example.org/a"_qs);
        MainWindow::showWebPage(first, u"Release notes"_qs);
        MainWindowView& window = *MainWindow::window();
        QCOMPARE(store.state().mainSelection, std::optional(u"tool:web"_qs));
        // Guarded, because the window owns the page and may delete it when another takes its
        // place.
        QPointer<QWidget> page = window.widePage();
        QVERIFY(page);
        QCOMPARE(page->objectName(), first.toString());
        QCOMPARE(window.wideHeader().titleLabel()->text(), u"Release notes"_qs);

        // Changes the heading behind the window's back, without showWebPage, so the new title can
        // arrive only through the watch.
        web.set(first, u"Release notes, part two"_qs);
        QCOMPARE(window.wideHeader().titleLabel()->text(), u"Release notes, part two"_qs);
        QCOMPARE(window.widePage(), page.data());
        // The same address through the public entry point must not rebuild either: the count stays
        // at 1.
        MainWindow::showWebPage(first, u"Again"_qs);
        QCOMPARE(window.widePage(), page.data());
        QCOMPARE(built, 1);

        const QUrl second(u"https://example.org/b"_qs);
        // The selection is "tool:web" before and after, so the fresh page has to come from the
        // change of address alone.
        MainWindow::showWebPage(second, u"Other"_qs);
        QCOMPARE(built, 2);
        // If the old page is already deleted, the pointer is null, which differs from the new page
        // too.
        QVERIFY(window.widePage() != page.data());
        QCOMPARE(window.widePage()->objectName(), second.toString());
        QCOMPARE(window.wideHeader().titleLabel()->text(), u"Other"_qs);

        // Losing the address is a change of address as well: the tool stays selected and gets a
        // third page.
        web.set(std::nullopt, QString());
        QCOMPARE(built, 3);
        QCOMPARE(window.widePage()->objectName(), u"none"_qs);
    }

    // A long web title is cut to the room: the window keeps its smallest size.
    void longWebTitleKeepsTheWindowSize()
    {
        ShellFixture fixture;
        WebStandIn web;
        fixture.registry().ports().setWebPage(web.port(fixture.store()));
        // 400 wide letters need far more than 400 pixels, so a header that asked for its full
        // title would fail the width check below.
        MainWindow::showWebPage(QUrl(u"https://example.org/a"_qs), QString(400, QLatin1Char('w')));
        MainWindowView& window = *MainWindow::window();
        window.resize(window.minimumSize());
        // A layout that demanded more room would keep the window from shrinking to this width; the
        // resize may also take effect late, hence the wait.
        QTRY_COMPARE(window.width(), window.minimumWidth());
        const WidePageHeader& header = window.wideHeader();
        QVERIFY(header.minimumSizeHint().width() < 400);
        // The header's right edge, in window coordinates, must not pass the window's own.
        QVERIFY(header.mapTo(&window, QPoint(header.width(), 0)).x() <= window.width());
        // QRect::right() is the last column inside the rectangle, so a label ending exactly at the
        // edge still passes.
        QVERIFY(header.titleLabel()->geometry().right() < header.width());
        QCOMPARE(header.titleLabel()->lineLimit(), 1);
    }

    // The header stays above the hosted page, which fills the rest.
    void hostedPageBelowTheHeader()
    {
        ShellFixture fixture;
        MainWindow::showTool(MainTool::Scan);
        MainWindowView& window = *MainWindow::window();
        QWidget* page = window.widePage();
        QVERIFY(page);
        // The geometry is compared only once the page is shown, when the layout has placed it.
        QTRY_VERIFY(page->isVisible());
        const WidePageHeader& header = window.wideHeader();
        // Both points are mapped to the window, as the two widgets may have different parents. The
        // page's top equals the header's bottom, with no gap or overlap.
        QCOMPARE(page->mapTo(&window, QPoint(0, 0)).y(), header.mapTo(&window, QPoint(0, header.height())).y());
        QCOMPARE(page->width(), header.width());
    }
};

TAVRIN_TEST(WidePageHeaderTest)
#include "WidePageHeaderTest.moc"
