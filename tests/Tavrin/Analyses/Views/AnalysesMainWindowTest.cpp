/*
 * Opens the calibration page in a real main window and checks that the arrow keys still answer its
 * pairs after the search field was used. Six projects supply the candidates, the keys go to
 * whichever widget holds the focus, and the page's index shows whether they arrived. Pairs and
 * saving are waited for, since neither is finished when the call returns.
 */
#include "Tavrin/Analyses/CalibrationStore.h"
#include "Tavrin/Analyses/TasteCalibration.h"
#include "Tavrin/Analyses/Views/AnalysesViews.h"
#include "Tavrin/Analyses/Views/CalibrationView.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/Views/Sidebar.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

// The analyses' pages as the main window shows them.
class AnalysesMainWindowTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ← and → choose on the calibration page, also when the search field had the focus.
    void theSearchFieldLeavesAPageItsArrowKeys_data()
    {
        QTest::addColumn<QString>("searched");
        QTest::newRow("empty field") << QString();
        QTest::newRow("field with a search") << u"at"_qs;
    }
    void theSearchFieldLeavesAPageItsArrowKeys()
    {
        QFETCH(QString, searched);
        // Answers left at the default path would change which pairs are offered.
        QFile::remove(TasteCalibration::defaultPath());
        ShellFixture fixture(ShellFixture::Features::None);
        fixture.store().attach<CalibrationStore>();
        for (int i = 0; i < 6; ++i) {
            WibbeltData record;
            record.report = ReEntryReport{};
            record.report->vision = u"What p%1 is for"_qs.arg(i);
            record.scoring.impact = 15 * i;
            fixture.addProject(QUuid::createUuid(), u"p%1"_qs.arg(i), record);
        }
        registerAnalysesViews(fixture.registry());
        MainWindow::show(MainList::Alle);
        MainWindowView* window = MainWindow::window();
        // QApplication::focusWidget() is null while no window of the application is active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QLineEdit& search = window->sidebar().searchField();
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(&search, searched);
        MainWindow::showTool(MainTool::Calibrate);
        auto* page = qobject_cast<CalibrationView*>(window->widePage());
        QVERIFY(page);
        QTRY_VERIFY(!page->pairs().empty());
        // The field clicked into again keeps its text but not the page's keys while empty.
        if (searched.isEmpty())
            search.setFocus(Qt::MouseFocusReason);
        // Looked up after the focus has settled, with the window as the target when nothing holds
        // it.
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(focused, Qt::Key_Left);
        // Either arrow answers the current pair and moves on by one, so → leads to 2 and not back
        // to 0.
        QCOMPARE(page->index(), 1);
        QTest::keyClick(focused, Qt::Key_Right);
        QCOMPARE(page->index(), 2);
        QCOMPARE(search.text(), searched);
        // The fixture is destroyed on return, so the store must have finished its work first.
        QTRY_VERIFY(!fixture.store().slice<CalibrationStore>().busy());
    }
};

TAVRIN_TEST(AnalysesMainWindowTest)
#include "AnalysesMainWindowTest.moc"
