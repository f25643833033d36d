/*
 * Shows the real main window with sample data and saves a picture of each screen at two window
 * sizes. Every data row builds its own ShellFixture, fills the stores, registers the views, opens
 * one list or tool and waits until the window has its size before grabbing it. Beyond the pictures
 * it checks that the area and vocabulary pages do not scroll sideways, that the delete question
 * appears inside the window, and that two lists select a row by themselves.
 */
#include "Tavrin/Callouts/AreaSuggester.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/AreaPage.h"
#include "Tavrin/Callouts/Views/CalloutViews.h"
#include "Tavrin/Callouts/Views/ConfirmSheet.h"
#include "Tavrin/Callouts/Views/ParaListRows.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/ScreenChecks.h"
#include "tests/support/screen/XScreen.h"
#include "tests/support/shell/ShellFixture.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

FolderCache screensProject(const QString& name, const QString& path)
{
    FolderCache project;
    project.id = QUuid::createUuid();
    project.displayName = name;
    project.path = path;
    return project;
}

// The raw text also becomes the title. Ages count back from the real clock, so the finds keep the
// same age whenever the test runs.
Find screensFind(const QString& raw, int hoursAgo, std::optional<ZurufType> type, std::optional<QString> project,
                 std::optional<QUuid> area)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = raw;
    find.capturedAt = QDateTime::currentDateTimeUtc().addSecs(-3600 * hoursAgo);
    find.status = Find::Status::Reviewed;
    find.type = type;
    find.project = std::move(project);
    find.area = area;
    find.title = raw;
    find.summary = u"A short summary of what was caught, long enough to need the room of the row."_qs;
    return find;
}

// Three projects, two areas, callouts of every list and some with places.
void fill(ShellFixture& fixture)
{
    WibbeltStore& store = fixture.store();
    // The paths are the link between the parts: the areas, the vocabulary and the finds below
    // refer to these projects by path.
    store.setCachedFolders({screensProject(u"Web App Studio"_qs, u"/p/web"_qs),
                            screensProject(u"Till"_qs, u"/p/till"_qs),
                            screensProject(u"Garden Planner"_qs, u"/p/garden"_qs)});
    CalloutStore& callouts = store.attachOnce<CalloutStore>();
    // Each screen starts from an empty book.
    const QString book = test::homeDir() + u"/para.json"_qs;
    // Has to come before loadPara(), or the areas saved by an earlier row would be read back in. A
    // missing file only makes remove() return false, which is of no interest here.
    QFile::remove(book);
    callouts.para().loadPara(book);
    const QUuid shop = *callouts.para().addArea(u"Shop"_qs);
    // Stays without projects, so the area list also shows an empty area.
    callouts.para().addArea(u"Health"_qs);
    callouts.para().setProject(u"/p/web"_qs, shop, true);
    callouts.para().setProject(u"/p/till"_qs, shop, true);
    // The parameter hides the file path of the same name outside; inside the lambda, book is the
    // ParaBook being changed.
    callouts.para().changePara([](ParaBook& book) {
        // One project of three gets a vocabulary, so the vocabulary page shows both filled and
        // missing entries.
        book.vocab.insert(u"/p/web"_qs,
                          {{u"studio"_qs, u"webapp"_qs}, {u"frontend"_qs}, QDateTime::currentDateTimeUtc()});
    });
    // The order matters: the lines after the list pick finds by index. The single link feeds the
    // resources list, and two finds are tied to Shop directly instead of through a project.
    std::vector<Find> finds{
        screensFind(u"Why does the till freeze on Mondays?"_qs, 1, ZurufType::Frage, u"/p/till"_qs, std::nullopt),
        screensFind(u"https://example.org/article-on-pricing"_qs, 2, ZurufType::Link, std::nullopt, std::nullopt),
        screensFind(u"Keep the receipt layout from the old shop"_qs, 100, ZurufType::Merken, std::nullopt, shop),
        screensFind(u"Idea for the shop window"_qs, 5, ZurufType::Idee, std::nullopt, shop),
        screensFind(u"Old done task"_qs, 300, ZurufType::Auftrag, u"/p/web"_qs, std::nullopt),
    };
    // Closes "Old done task", which gives the archive a row. Without it the check for a selection
    // on that screen would have nothing to select.
    finds.at(4).status = Find::Status::Used;
    finds.at(0).place = Find::Place{52.5163, 13.3777, u"Brandenburg Gate"_qs};
    // Lies in the same map cell as find 0: 52.5163 and 52.5165 times 750 both floor to 39387,
    // 13.3777 and 13.3779 to 10033. The map therefore shows one pin with two thoughts.
    finds.at(3).place = Find::Place{52.5165, 13.3779, u"Brandenburg Gate"_qs};
    // Has a position but no name, so its place is labelled by coordinates.
    finds.at(1).place = Find::Place{38.7223, -9.1393, std::nullopt};
    finds.at(2).place = Find::Place{40.7128, -74.0060, u"New York"_qs};
    // Comes last because the list is moved away here; statuses and places must be set before.
    store.attachOnce<CalloutStore>().setFinds(std::move(finds));
}

} // namespace

// The PARA lists, the area and vocabulary pages and the thought map in the main window, as a
// user sees them, at the usual window size and at the window's smallest.
class ParaScreensTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each data row, even when a failed check has left the row early, so
    // the release is not skipped.
    void cleanup() { MainWindow::release(); }

    void paraScreens_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("screen");
        for (const QString& screen :
             {u"areas"_qs, u"vocab"_qs, u"resources"_qs, u"archive"_qs, u"projects"_qs, u"map"_qs}) {
            // The tag later names the picture too. newRow() copies it, so the temporary string
            // behind qPrintable() may end with the statement.
            QTest::newRow(qPrintable(u"1440x900-"_qs + screen)) << QSize(1440, 900) << screen;
            QTest::newRow(qPrintable(u"minimum-"_qs + screen)) << QSize(1100, 700) << screen;
        }
    }

    void paraScreens()
    {
        QFETCH(QSize, size);
        QFETCH(QString, screen);
        ShellFixture fixture(ShellFixture::Features::None);
        fixture.store().attach<SteeringStore>();
        fill(fixture);
        registerCalloutViews(fixture.registry());
        // Can only be taken after fill(), which attaches the store.
        const CalloutStore& callouts = fixture.store().slice<CalloutStore>();
        if (screen == u"areas"_qs) {
            // Two suggestions of the AI wait below the vocabulary line.
            auto provider = std::make_shared<test::FakeAIProvider>();
            // The canned answer is set before the question is asked. The second suggestion has no
            // "why", so the picture also shows one without a reason.
            provider->answerText(test::FakeAIProvider::Operation::Complete,
                                 u"[{\"name\": \"Outdoors\", \"why\": \"Plans for the garden and walks\","
                                 u" \"projects\": [\"P3\"]}, {\"name\": \"Sales\", \"projects\": [\"P2\"]}]"_qs);
            fixture.store().setAIProvider(provider);
            AreaSuggester& suggester = fixture.store().slice<CalloutStore>().areaSuggester();
            suggester.suggestAreas(); // answers by itself
            // The answer arrives through the event loop, so this waits. Without it the page could
            // be drawn before the suggestions are there.
            QTRY_COMPARE(suggester.areaSuggestions().size(), size_t(2));
            MainWindow::show(MainList::Bereiche, paraListRows::areaRoute(callouts.para().book().areas.front().id));
        } else if (screen == u"vocab"_qs)
            MainWindow::show(MainList::Bereiche, paraListRows::vocabRoute);
        else if (screen == u"resources"_qs)
            MainWindow::show(MainList::Ressourcen, std::nullopt);
        else if (screen == u"archive"_qs)
            MainWindow::show(MainList::Archiv, std::nullopt);
        else if (screen == u"projects"_qs)
            MainWindow::show(MainList::ParaProjekte, std::nullopt);
        else
            MainWindow::showTool(MainTool::Karte);
        // Asked for only after one of the show calls above has opened the window.
        MainWindowView* window = MainWindow::window();
        QVERIFY(window);
        // The size is requested here and awaited below, since a window system may apply it later.
        // A minimum size above 1100x700 would make the wait fail.
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(window->size(), size);
        // Gives names such as Para-1440x900-areas, one for each data row, so no picture overwrites
        // another.
        const QString name = u"Para-"_qs + QString::fromUtf8(QTest::currentDataTag());
        QVERIFY(test::xscreen::save(test::xscreen::drawnGrab(*window), name));
        if (screen == u"areas"_qs || screen == u"vocab"_qs) {
            // The page fits its column: the padding gives way before the page scrolls sideways.
            auto* detail = window->findChild<DetailColumn*>();
            QVERIFY(detail);
            // findChildren() searches the whole tree, so scroll areas nested in the page are
            // checked as well.
            for (const auto* scroll : detail->findChildren<QAbstractScrollArea*>())
                QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        }
        if (screen == u"areas"_qs) {
            // Deleting asks in a sheet at the window's top edge.
            auto* page = window->findChild<AreaPage*>();
            QVERIFY(page);
            page->askToDelete();
            ConfirmSheet* sheet = nullptr;
            // The lookup is repeated on each try because the sheet may not exist at first. The
            // assignment inside the condition leaves the pointer set for the lines after it.
            QTRY_VERIFY((sheet = window->findChild<ConfirmSheet*>()) && sheet->isVisible());
            // The sheet must be a child widget and not a window of its own, or the grab of the
            // main window would not contain it.
            QVERIFY(!sheet->isWindow());
            QVERIFY(test::xscreen::save(test::xscreen::drawnGrab(*window), name + u"-delete"_qs));
            // Answers the question with cancel, so the row ends without deleting the area.
            sheet->cancelButton().click();
        }
        // These two lists were opened with std::nullopt as route, so a selection can only have
        // been made by the list.
        if (screen == u"resources"_qs || screen == u"archive"_qs)
            QVERIFY(fixture.store().state().mainSelection.has_value()); // the first row is taken
    }
};

TAVRIN_TEST(ParaScreensTest)

#include "ParaScreensTest.moc"
