/*
 * Builds the tester inbox over a service that is never started and inspects its QTabWidget, found
 * by object name. The cases cover the order, labels and classes of the tabs, the absence of a
 * Close button in the first one, and the tab symbols. The labels follow QVNL10n::pinned(), which
 * outlives a single case, so it has to be set before the view is built and cleared afterwards.
 */
#include "Tavrin/Beta/Views/TesterInboxView.h"
#include "QuillonKit/QVNL10n.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "tests/support/TestRegistry.h"

#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace tavrin;

// The tester's inbox page: the kit's three tester views, in their order, under labels in the
// language of the kit's texts.
class TesterInboxViewTest : public QObject {
    Q_OBJECT
    // A service that starts no kit: the tabs find none.
    QuillonKitService m_service{Defaults(QStringLiteral("test.inbox"))};

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, also when a check has failed
    // midway, so a pinned language never reaches the next case.
    void cleanup() { quillon::QVNL10n::pinned() = std::nullopt; }

    void theThreeTabsInTheirOrder_data()
    {
        QTest::addColumn<quillon::QVNLanguage>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("an English desktop")
            << quillon::QVNLanguage::en << QStringList{u"My Testing"_qs, u"My Reports"_qs, u"Notices"_qs};
        QTest::newRow("a German desktop")
            << quillon::QVNLanguage::de << QStringList{u"Mein Testing"_qs, u"Meine Reports"_qs, u"Hinweise"_qs};
    }
    void theThreeTabsInTheirOrder()
    {
        QFETCH(quillon::QVNLanguage, language);
        quillon::QVNL10n::pinned() = language;
        TesterInboxView inbox(m_service);
        const auto* tabs = inbox.findChild<QTabWidget*>(u"beta.inbox.tabs"_qs);
        QVERIFY(tabs);
        QStringList labels;
        for (int index = 0; index < tabs->count(); ++index)
            labels << tabs->tabText(index);
        QTEST(labels, "expected");
        // className() gives the full name with its namespaces as text, so no header of these views
        // is needed here. Renaming or moving one of the classes shows up as a failure at run time,
        // not when compiling.
        QCOMPARE(tabs->widget(0)->metaObject()->className(), "tavrin::quillon::QVNTesterDashboardView");
        QCOMPARE(tabs->widget(1)->metaObject()->className(), "tavrin::quillon::QVNMyBugsView");
        QCOMPARE(tabs->widget(2)->metaObject()->className(), "tavrin::quillon::QVNNotificationsView");
        QVERIFY(inbox.minimumWidth() >= 460 && inbox.minimumHeight() >= 420);
    }

    // The inbox is a page: the dashboard in its first tab offers no Close that would do nothing.
    void theDashboardTabShowsNoClose()
    {
        TesterInboxView inbox(m_service);
        inbox.resize(640, 560);
        inbox.show();
        // A child counts as visible only while its parents are shown. Without a shown window the
        // checks for a Close button would pass whatever the dashboard contains; the check on the
        // title below guards against the same.
        QVERIFY(QTest::qWaitForWindowExposed(&inbox));
        const auto* tabs = inbox.findChild<QTabWidget*>(u"beta.inbox.tabs"_qs);
        QVERIFY(tabs && tabs->currentIndex() == 0);
        QWidget* dashboard = tabs->widget(0);
        QVERIFY(dashboard->isVisible());
        QVERIFY(dashboard->findChild<QWidget*>(u"qvn_dashboard_title"_qs)->isVisible());
        const auto buttons = dashboard->findChildren<QPushButton*>();
        for (const QPushButton* button : buttons) {
            QVERIFY2(!(button->isVisible() && button->objectName() == u"qvn_dashboard_close"_qs), "a Close shows");
            // No language is pinned in this case, so the button's text is looked for in both.
            const bool closeText = button->text() == u"Close"_qs || button->text() == u"Schließen"_qs;
            QVERIFY2(!(button->isVisible() && closeText), "a Close shows");
        }
    }

    // Each tab shows a symbol of its own, never the circle drawn for a name the icons lack.
    void everyTabShowsItsOwnSymbol()
    {
        TesterInboxView inbox(m_service);
        const auto* tabs = inbox.findChild<QTabWidget*>(u"beta.inbox.tabs"_qs);
        QVERIFY(tabs);
        // QIcon has no comparison of its own, so each icon is drawn to an image. With the same
        // size, ratio and pixel format for all, 16 by 16 at a ratio of 2.0, equal symbols give
        // equal images.
        const auto picture = [](const QIcon& icon) {
            return icon.pixmap(QSize(16, 16), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        const QImage fallback = picture(
            QIcon(Icons::pixmap(u"no.such.symbol"_qs, 16, Color::secondary(inbox.palette()), 2.0)));
        QList<QImage> seen;
        for (int index = 0; index < tabs->count(); ++index) {
            const QImage shown = picture(tabs->tabIcon(index));
            QVERIFY2(!shown.isNull(), qPrintable(tabs->tabText(index)));
            QVERIFY2(shown != fallback, qPrintable(tabs->tabText(index)));
            // Looking only at the earlier tabs still covers each pair: the second is compared with
            // the first, the third with both.
            QVERIFY2(!seen.contains(shown), qPrintable(tabs->tabText(index)));
            seen << shown;
        }
    }
};

TAVRIN_TEST(TesterInboxViewTest)
#include "TesterInboxViewTest.moc"
