/*
 * Runs the report list and its pages in a real main window on top of ShellFixture. Each test
 * creates the fixture without features, registers the Rovivo views in its registry and only then
 * shows the list or asks for its row count. Changes go through the store's changeConfig, and the
 * tests read the outcome from the widgets, the store or the registry. What settles only in the
 * event loop is awaited with the QTRY macros.
 */
#include "Tavrin/Rovivo/Views/RovivoViews.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Rovivo/Views/BerichtList.h"
#include "Tavrin/Rovivo/Views/BerichtPage.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

QString pageText(QWidget* page, const char* name)
{
    // The label is found by its object name. A missing page or label gives a text that no test
    // expects, so a comparison fails with a readable message instead of reading through a null
    // pointer, and a waiting one simply tries again.
    const auto* label = page ? page->findChild<KitLabel*>(QString::fromLatin1(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// The report list and its pages in the window.
class RovivoViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh installation: only the service's entry, selected on showing the list; its page
    // names no run and the default budget.
    void aFreshInstallationShowsTheService()
    {
        // Declared first and so destroyed last; the store reference below is valid only as long as
        // the fixture lives.
        ShellFixture fixture(ShellFixture::Features::None);
        registerRovivoViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        MainWindow::show(MainList::Bericht);
        auto* list = qobject_cast<BerichtList*>(MainWindow::window()->listColumn().listWidget());
        QVERIFY(list);
        // The service's heading, then its one line's title and subtitle.
        QCOMPARE(list->rows().texts().size(), 3);
        // The third text, the subtitle, is left out of the comparison; only its presence is
        // counted above.
        QCOMPARE(list->rows().texts().mid(0, 2), (QStringList{u"Rovivo Service"_qs, u"Running in the Background"_qs}));
        // No entry was named when showing the list, so the selection has to come from the list
        // itself, possibly after a turn of the event loop.
        QTRY_COMPARE(store.state().mainSelection, std::optional(u"bericht:dienst"_qs));
        QWidget* page = MainWindow::window()->detailColumn().page();
        // The page is fetched again on every attempt, since a pointer taken before the selection
        // settles may belong to another page or be null.
        QTRY_VERIFY((page = MainWindow::window()->detailColumn().page()) && qobject_cast<BerichtPage*>(page));
        QCOMPARE(pageText(page, "title"), u"Rovivo Service"_qs);
        QCOMPARE(pageText(page, "when"), u"on"_qs);
        // As many lines as BerichtPageText::lastRuns returns runs.
        QCOMPARE(page->findChildren<PageLine*>().size(), 4);
        QVERIFY(page->findChild<QPushButton*>()); // "Settings…"

        // Switching the service off redraws the page in place.
        store.changeConfig([](WibbeltConfig& config) { config.maintenance.enabled = false; });
        // Asks the window for its current page each time instead of reusing `page`, so the check
        // also holds if the widget has been exchanged.
        QTRY_COMPARE(pageText(MainWindow::window()->detailColumn().page(), "when"), u"off"_qs);
    }

    void theWeeklyReportAndTheSummaryJoinTheList()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerRovivoViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        // Set before the window shows the list, so the entries are there when "bericht:woche" is
        // asked for by its id.
        store.changeConfig([](WibbeltConfig& config) {
            config.maintenance.weeklyDigestText = u"3 commits · 1 push · atlas parked"_qs;
            // Taken from the real clock, as no time is handed to the views here. One day back is
            // well inside the seven days of "This Week".
            config.maintenance.weeklyDigestAt = QDateTime::currentDateTimeUtc().addDays(-1);
            config.maintenance.portfolioSummary = u"Eight projects, two going."_qs;
        });
        MainWindow::show(MainList::Bericht, u"bericht:woche"_qs);
        auto* list = qobject_cast<BerichtList*>(MainWindow::window()->listColumn().listWidget());
        QVERIFY(list);
        QVERIFY(list->rows().texts().contains(u"This Week"_qs));
        QVERIFY(list->rows().texts().contains(u"Rovivo Service"_qs));
        QWidget* page = nullptr;
        QTRY_VERIFY((page = MainWindow::window()->detailColumn().page()) && qobject_cast<BerichtPage*>(page));
        QCOMPARE(pageText(page, "title"), u"Weekly Report"_qs);
        // The digest has two spaced dots and therefore three parts, one line each.
        QCOMPARE(page->findChildren<PageLine*>().size(), 3);
    }

    // The sidebar's row count reads the settings: the summary and the service's entry.
    void theRowCountReadsTheSettings()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerRovivoViews(fixture.registry());
        fixture.store().changeConfig([](WibbeltConfig& config) {
            config.maintenance.enabled = false;
            config.maintenance.portfolioSummary = u"fine"_qs;
        });
        // One row for the summary and one for the service, which counts even when switched off. No
        // window is shown: the registry answers from the settings alone.
        QCOMPARE(fixture.registry().lists().rowCount(MainList::Bericht, QDateTime::currentDateTimeUtc()), qsizetype(2));
    }
};

TAVRIN_TEST(RovivoViewsTest)

#include "RovivoViewsTest.moc"
