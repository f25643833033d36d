#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Projects/Views/ProjectReportPage.h"
#include "Tavrin/Projects/Views/ProjectsViews.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/Tavrin/Projects/Report/CockpitReport.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/ScreenChecks.h"
#include "tests/support/screen/XScreen.h"
#include "tests/support/shell/ShellFixture.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

// The report page with a full report in the main window, as a user sees it on a display, at
// the usual window size and at the window's smallest.
class ReportScreensTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { MainWindow::release(); }

    void theFullReportOnScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tab");
        QTest::newRow("1440x900-bericht") << QSize(1440, 900) << int(ProjectTab::Bericht);
        QTest::newRow("minimum-bericht") << QSize(1100, 700) << int(ProjectTab::Bericht);
        QTest::newRow("1440x900-launch") << QSize(1440, 900) << int(ProjectTab::Launch);
    }

    void theFullReportOnScreen()
    {
        QFETCH(QSize, size);
        QFETCH(int, tab);
        ShellFixture fixture(ShellFixture::Features::None);
        fixture.store().attach<SteeringStore>();
        fixture.store().attach<LifecycleStore>();
        fixture.store().attach<AnalysisStore>();
        registerProjectsViews(fixture.registry());
        const QUuid id = QUuid::createUuid();
        fixture.addProject(id, u"notes"_qs, test::cockpitRecord());

        MainWindow::showProject(id, ProjectTab(tab));
        MainWindowView* window = MainWindow::window();
        QVERIFY(window);
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(window->size(), size);
        auto* page = window->findChild<ProjectReportPage*>();
        QVERIFY(page);
        QVERIFY(page->isVisible());
        // Once the sections below the first screen are laid out too.
        QTRY_VERIFY(page->complete());
        QTRY_VERIFY2(test::screenChecks::cutLabels(*page).isEmpty(),
                     qPrintable(test::screenChecks::cutLabels(*page).join(u" | "_qs)));
        const QString name = u"ProjectReport-"_qs + QString::fromUtf8(QTest::currentDataTag());
        QVERIFY(test::xscreen::save(test::xscreen::drawnGrab(*window), name));
        // The whole page, scrolled through, at the column's width.
        QVERIFY(page->grab().save(test::buildDir() + u"/screenshots/"_qs + name + u"-page.png"_qs));
        // The page fits its column: no sideways scrolling.
        auto* area = qobject_cast<QScrollArea*>(page->parentWidget()->parentWidget()->parentWidget());
        QVERIFY(area);
        QVERIFY(!area->horizontalScrollBar()->isVisible());
    }
};

TAVRIN_TEST(ReportScreensTest)

#include "ReportScreensTest.moc"
