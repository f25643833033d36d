/*
 * Drives the widgets around areas, projects, vocabulary and places with real clicks and key
 * presses, then checks both what they show and what the store behind them holds. The test slots
 * build a fresh ViewsStore, whose book of areas is a file in the fixture's folder, so nothing
 * carries over from one slot to the next. Control runs from a widget through the callout slice to
 * the book or the database, and comes back as changed rows, badges or pages. Widgets that delete
 * themselves later are flushed by sending the deferred deletes by hand, before a slot checks that
 * they are gone.
 */
#include "Tavrin/Callouts/Views/ParaViews.h"
#include "Tavrin/Callouts/AreaSuggester.h"
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/AreaPage.h"
#include "Tavrin/Callouts/Views/AreasHeader.h"
#include "Tavrin/Callouts/Views/ConfirmSheet.h"
#include "Tavrin/Callouts/Views/ParaList.h"
#include "Tavrin/Callouts/Views/ParaListRows.h"
#include "Tavrin/Callouts/Views/ParaListSources.h"
#include "Tavrin/Callouts/Views/ThoughtMapCanvas.h"
#include "Tavrin/Callouts/Views/ThoughtMapView.h"
#include "Tavrin/Callouts/Views/VocabularyPage.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/DesignKit/ChoiceList.h"
#include "Tavrin/DesignKit/EmptyTabState.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/RowFilterModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/ClickRow.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace tavrin;
using test::FakeAIProvider;

namespace {

// The id is random on each call, so the tests refer to a project by its path, which is also what
// areas, callouts and the vocabulary are keyed by here.
FolderCache viewsProject(const QString& name, const QString& path)
{
    FolderCache project;
    project.id = QUuid::createUuid();
    project.displayName = name;
    project.path = path;
    return project;
}

// The callout starts reviewed, captured now and without a place. Two made in a row may carry
// nearly the same time, so a test that depends on their order sets capturedAt itself.
Find viewsFind(const QString& raw, std::optional<QString> project = std::nullopt,
               std::optional<QUuid> area = std::nullopt)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = raw;
    find.capturedAt = QDateTime::currentDateTimeUtc();
    find.status = Find::Status::Reviewed;
    find.project = std::move(project);
    find.area = area;
    return find;
}

// A store with three projects and the callout slice, its book in the fixture's folder.
class ViewsStore final {
public:
    // The folders and the provider are set before the callout slice is attached, and the book is
    // loaded last, from a path inside the fixture's folder.
    ViewsStore()
    {
        m_fixture.store().setCachedFolders({viewsProject(u"Web App Studio"_qs, u"/p/web"_qs),
                                            viewsProject(u"Till"_qs, u"/p/till"_qs),
                                            viewsProject(u"Garden"_qs, u"/p/garden"_qs)});
        m_fixture.store().setAIProvider(m_provider);
        m_callouts = &m_fixture.store().attachOnce<CalloutStore>();
        m_callouts->para().loadPara(QDir(m_fixture.root()).filePath(u"para.json"_qs));
    }
    // m_callouts points into this object's own fixture, so a copied or moved object would go on
    // pointing into the store of another one.
    Q_DISABLE_COPY_MOVE(ViewsStore)

    WibbeltStore& store() { return m_fixture.store(); }
    CalloutStore& callouts() { return *m_callouts; }
    FakeAIProvider& provider() { return *m_provider; }
    test::StoreFixture& fixture() { return m_fixture; }
    // Replaces the whole set instead of adding to it: to add one callout a test passes the full
    // list again, and to remove one it passes the list without it.
    void setFinds(std::vector<Find> finds) { store().attachOnce<CalloutStore>().setFinds(std::move(finds)); }

private:
    test::StoreFixture m_fixture;
    std::shared_ptr<FakeAIProvider> m_provider = std::make_shared<FakeAIProvider>();
    // Null only until the constructor's body has run; callouts() dereferences it unchecked.
    CalloutStore* m_callouts = nullptr;
};

// Asks for visibility relative to the widget, not on the screen, so it also works on a page that
// was not shown yet. Buttons without text are left out.
QStringList paraButtonTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QPushButton* button : widget.findChildren<QPushButton*>())
        if (button->isVisibleTo(&widget) && !button->text().isEmpty())
            texts << button->text();
    return texts;
}

// Matches the whole text and returns the first hit. A hidden button counts as missing, so a null
// result is also how the tests check that a button is no longer offered.
QPushButton* buttonNamed(const QWidget& widget, const QString& text)
{
    for (QPushButton* button : widget.findChildren<QPushButton*>())
        if (button->text() == text && button->isVisibleTo(&widget))
            return button;
    return nullptr;
}

// The page's question: a sheet inside its window, never a window of its own.
ConfirmSheet* sheetOf(const QWidget& owner)
{
    auto* sheet = owner.findChild<ConfirmSheet*>();
    // A sheet that became its own window, or that is hidden inside its owner's window, counts as
    // no sheet. Visibility is asked relative to that window, so a page that is itself hidden can
    // still have a question open.
    if (sheet && (sheet->isWindow() || !sheet->isVisibleTo(owner.window())))
        return nullptr;
    // An open message box anywhere in the application also gives null, so a question asked that
    // way fails the tests that expect a sheet.
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<const QMessageBox*>(top) && top->isVisible())
            return nullptr;
    return sheet;
}

// Clicks the action button `action` of the list line with `key`.
bool clickAction(ParaList& list, const QString& key, const QString& action)
{
    // The rectangle is in the viewport's coordinates, which is why the click goes to the viewport
    // and not to the list. It is empty when there is no such button to press; true means only that
    // the click was sent, so callers check its effect themselves.
    const QRect button = list.actionButtonRect(key, action);
    if (button.isEmpty())
        return false;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, button.center());
    return true;
}

} // namespace

// Qt Test calls the private slots one by one as separate tests; a slot whose name ends in _data
// supplies the rows for the slot of the same name without that ending.
class ParaViewsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void creatingAnArea()
    {
        ViewsStore views;
        AreasHeader header(views.callouts());
        views.callouts().para().addArea(u"Health"_qs);
        // A taken name in other letter case: nothing, the field emptied all the same.
        header.nameField().setText(u"  hEALTH "_qs);
        // Without its outer spaces and in any letter case, the typed name equals Health, yet
        // Create is enabled: the button depends only on whether something other than whitespace
        // was typed. The duplicate is noticed on the click.
        QVERIFY(buttonNamed(header, u"Create"_qs)->isEnabled());
        buttonNamed(header, u"Create"_qs)->click();
        QCOMPARE(header.nameField().text(), QString());
        QCOMPARE(views.callouts().para().book().areas.size(), size_t(1));
        // No selection means that the refused name did not open the page of the existing area
        // either.
        QCOMPARE(views.store().state().mainSelection, std::nullopt);
        header.nameField().setText(u" \t"_qs);
        QVERIFY(!buttonNamed(header, u"Create"_qs)->isEnabled());
        // A new name: the area is made and its page opens.
        header.nameField().setText(u"Sharpening Loop"_qs);
        // Return in the field does the same as the Create button.
        QTest::keyClick(&header.nameField(), Qt::Key_Return);
        // Health plus the new area makes two. The new one is added at the end, so back() is the
        // area whose page must be open.
        QCOMPARE(views.callouts().para().book().areas.size(), size_t(2));
        QCOMPARE(views.store().state().mainSelection,
                 paraListRows::areaRoute(views.callouts().para().book().areas.back().id));
        QCOMPARE(header.nameField().text(), QString());
    }

    // An area the book's file did not take is gone at the next start: the areas list and the area's
    // own page say so above the areas and the sidebar's badge says they are not saved, until a save
    // succeeds.
    void anAreaNotSavedIsShownAsNotSaved()
    {
        ViewsStore views;
        MainRegistry registry(views.store());
        registerParaViews(registry);
        // Reads the badge afresh on each call, so the same lambda serves for the failed save and
        // for the one that succeeds later.
        const auto badge = [&registry] {
            return registry.lists().entry(MainList::Bereiche)->text(QDateTime::currentDateTimeUtc()).badge;
        };
        const auto warnings = [&views] {
            QStringList said;
            for (const ListRow& row : paraListSources::areas(views.store()))
                if (row.kind == ListRow::Kind::warning)
                    said << row.title;
            return said;
        };
        const QString blocker = QDir(views.fixture().root()).filePath(u"blocker"_qs);
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly)); // a file where the book's folder should be
        file.close();
        // The book's path runs through a plain file, blocker/para.json, so its folder cannot be
        // made and each save fails for as long as that file exists.
        views.callouts().para().loadPara(blocker + u"/para.json"_qs);
        // The area gets its id and stays in memory although writing it failed; that is why the
        // list and the page can still show it.
        const std::optional<QUuid> id = views.callouts().para().addArea(u"Clients"_qs);
        QVERIFY(id);
        AreaPage page(views.callouts(), *id);
        const auto onThePage = [&page] {
            const auto* list = page.findChild<RowListView*>(u"areaNotices"_qs);
            QStringList said;
            // isHidden() tells whether the list itself was hidden, so it gives the right answer
            // although the page is never shown. When the list is missing or hidden the loop runs
            // over an empty vector.
            for (const ListRow& row : list && !list->isHidden() ? list->rows().rows() : std::vector<ListRow>())
                said << row.title;
            return said;
        };
        // The path, then why it could not be written.
        const QStringList said = warnings();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.front().startsWith(u"PARA book not saved: "_qs + blocker + u"/para.json - "_qs),
                 qPrintable(said.front()));
        QCOMPARE(paraListSources::areas(views.store()).front().kind, ListRow::Kind::warning);
        // The badge gives up its count for the warning while the save is failing; once the book is
        // saved it reads 1 again, for the one area.
        QCOMPARE(badge(), std::optional(SidebarHint{u"not saved"_qs, true}));
        QCOMPARE(onThePage(), said);

        QVERIFY(file.remove());
        // Removing the blocking file writes nothing by itself. The rename changes the book, which
        // is saved again, and the success clears the problem in all three places.
        views.callouts().para().renameArea(*id, u"Customers"_qs);
        QVERIFY(!views.callouts().para().saveProblem());
        QCOMPARE(warnings(), QStringList());
        QCOMPARE(badge(), std::optional(SidebarHint{u"1"_qs}));
        QCOMPARE(onThePage(), QStringList());
    }

    void suggestionsAcceptedAndDismissed()
    {
        ViewsStore views;
        // P1 and P2 stand for the first two folders of the store and come out below as Web App
        // Studio and Till. The second suggestion has no reason given and must still be taken.
        views.provider().answerText(
            FakeAIProvider::Operation::Complete,
            u"[{\"name\": \"Retail\", \"why\": \"Selling things\", \"projects\": [\"P1\", \"P2\"]},"
            u" {\"name\": \"Outdoors\", \"projects\": [\"P3\"]}]"_qs);
        ParaList list(views.store(), u"areasList"_qs, [&views] { return paraListSources::areas(views.store()); });
        // The list reports only the line's key and the button's text; areaAction finds the
        // suggestion from the key and decides by the text.
        list.setActions([&views](const QString& key, const QString& action) {
            paraListSources::areaAction(views.store(), key, action);
        });
        list.setHeader(new AreasHeader(views.callouts()));
        list.resize(360, 700);
        list.show();
        // The clicks further down need laid out lines, since an action button without a rectangle
        // cannot be pressed.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        views.fixture().await(views.callouts().areaSuggester().suggestAreas());
        // Below the vocabulary line: the suggestions, then the areas under their own heading.
        const std::vector<ParaBook::Area> suggested = views.callouts().areaSuggester().areaSuggestions();
        QCOMPARE(suggested.size(), size_t(2));
        const QStringList lines = list.texts();
        QCOMPARE(lines.first(), u"Project Vocabulary"_qs);
        // Takes the texts at index 2, 3 and 4: the heading with its count, the name, and one line
        // joining the reason with the project names.
        QCOMPARE(lines.mid(2, 3),
                 (QStringList{u"Suggestions · 2"_qs, u"Retail"_qs, u"Selling things · Web App Studio, Till"_qs}));
        QVERIFY(lines.indexOf(u"Outdoors"_qs) > lines.indexOf(u"Retail"_qs));
        QVERIFY(clickAction(list, paraListRows::suggestionKey(suggested.front().id), u"Accept"_qs));
        QCOMPARE(views.callouts().para().book().areas.size(), size_t(1));
        QCOMPARE(views.callouts().para().book().areas.front().name, u"Retail"_qs);
        QVERIFY(list.texts().contains(u"Your areas"_qs));
        QVERIFY(list.texts().indexOf(u"Your areas"_qs) > list.texts().indexOf(u"Outdoors"_qs));
        // Once the last suggestion is gone a single group is left, so both headings go: Your areas
        // is shown only while there are suggestions to set it apart from.
        QVERIFY(clickAction(list, paraListRows::suggestionKey(suggested.back().id), u"No"_qs));
        QVERIFY(views.callouts().areaSuggester().areaSuggestions().empty());
        QVERIFY(!list.texts().join(u'\n').contains(u"Suggestions"_qs));
        QVERIFY(!list.texts().contains(u"Your areas"_qs));
        QCOMPARE(views.callouts().para().book().areas.size(), size_t(1)); // dismissing saves nothing
    }

    // A project's row names its open goal, and follows when the goals change.
    void theProjectsListNamesOpenGoals()
    {
        QString goalText = u"Ship the beta"_qs; // read by the store until it has settled
        ViewsStore views;
        views.store().attach<SteeringStore>();
        // What the list follows the goals by, through the lookup.
        std::function<void()> goalsChanged;
        // The first function answers for one path at a time and the second receives the callback
        // to run when goals change. The test keeps that callback so that it can announce a change
        // at a moment of its own choosing.
        views.callouts().facts().setGoalLookup(
            [&goalText](const QString& path) -> std::optional<ProjectFacts::OpenGoal> {
                if (path != u"/p/till"_qs)
                    return std::nullopt;
                return ProjectFacts::OpenGoal{goalText, QDateTime::currentDateTimeUtc().addDays(9)};
            },
            [&goalsChanged](QObject*, std::function<void()> changed) { goalsChanged = std::move(changed); });
        views.setFinds({viewsFind(u"why is the till slow"_qs, u"/p/till"_qs)});
        ParaList list(views.store(), u"paraProjectsList"_qs,
                      [&views] { return paraListSources::projects(views.store()); });
        // The rows may need the event loop before they name the goal, so this check is repeated
        // until it holds or times out. The check after the change is made once, because the
        // callback must update the rows before it returns.
        QTRY_VERIFY2(list.texts().join(u'|').contains(u"Goal: Ship the beta"_qs), qPrintable(list.texts().join(u'|')));
        goalText = u"Open the second shop"_qs;
        // An empty function here would mean that nobody follows the goals, and calling it would
        // throw.
        QVERIFY(goalsChanged);
        goalsChanged();
        QVERIFY2(list.texts().join(u'|').contains(u"Goal: Open the second shop"_qs),
                 qPrintable(list.texts().join(u'|')));
    }

    // A callout of two million characters placed in the area (stored before the cap, or by
    // another program): the area's page lists its start only.
    void areaPageListsAHugeCalloutsStart()
    {
        ViewsStore views;
        const QUuid id = *views.callouts().para().addArea(u"Shop"_qs);
        views.setFinds({viewsFind(QString(2'000'000, u'h'), std::nullopt, id)});
        AreaPage page(views.callouts(), id);
        // Two million characters come out as 300 and an ellipsis, 301 in all, and as the only text
        // in the list.
        QCOMPARE(page.calloutList().rows().texts(), QStringList{QString(300, u'h') + u"…"_qs});
    }

    void areaPageAddsRenamesAndDeletes()
    {
        ViewsStore views;
        const QUuid id = *views.callouts().para().addArea(u"Shop"_qs);
        const QUuid other = *views.callouts().para().addArea(u"Outdoors"_qs);
        // Garden starts in the other area and Till in this one, so the search below can show both
        // a project that may be moved here and one that is already here.
        views.callouts().para().setProject(u"/p/garden"_qs, other, true);
        views.callouts().para().setProject(u"/p/till"_qs, id, true);
        Find question = viewsFind(u"why is the till slow"_qs, u"/p/till"_qs);
        question.type = ZurufType::Frage;
        views.setFinds({question, viewsFind(u"area note"_qs, std::nullopt, id)});
        AreaPage page(views.callouts(), id);
        QCOMPARE(page.projectList().rows().texts(), QStringList{u"Till"_qs}); // one project
        // One callout belongs to the area directly, the other only through its project Till.
        // Counting just those with the area's id would give one.
        QCOMPARE(page.calloutList().rows().rowCount(), 2); // two open callouts
        page.resize(700, 900);
        page.show();
        page.activateWindow();
        // Key presses and focus are only dependable in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&page));

        // The search offers the projects not in this area, another area's too; typing narrows
        // the offers and leaves the page, and the focus in the field, as they are.
        const auto* heading = page.findChild<PageHeading*>();
        page.queryField().setFocus();
        QTest::keyClicks(&page.queryField(), u"garden"_qs);
        QCOMPARE(page.offered(), QStringList{u"Garden"_qs});
        // The same heading object as before the typing shows that the page was not rebuilt; a
        // rebuild would also cost the field its focus in the middle of a word.
        QCOMPARE(page.findChild<PageHeading*>(), heading);
        QVERIFY(page.queryField().hasFocus());
        page.queryField().setText(u"till"_qs);
        // Till is already in this area, so a matching name is not enough to be offered.
        QCOMPARE(page.offered(), QStringList());
        // The hyphen does not count in the search: gar-den still finds Garden.
        page.queryField().setText(u"gar-den"_qs);
        // Pressing the offer moves the project here.
        RowListView& offers = page.offerList();
        // The button has no rectangle until the offers are laid out, so this waits for one before
        // clicking its centre.
        QTRY_VERIFY(!offers.actionButtonRect(u"project:/p/garden"_qs, u"Garden"_qs).isEmpty());
        QTest::mouseClick(offers.viewport(), Qt::LeftButton, {},
                          offers.actionButtonRect(u"project:/p/garden"_qs, u"Garden"_qs).center());
        QCOMPARE(page.queryField().text(), QString());
        QCOMPARE(page.offered(), QStringList());
        // A project belongs to one area at a time: Garden is added behind Till here and leaves the
        // other area in the same step.
        QCOMPARE(views.callouts().para().book().areaWithId(id)->projectPaths,
                 (QStringList{u"/p/till"_qs, u"/p/garden"_qs}));
        QVERIFY(views.callouts().para().book().areaWithId(other)->projectPaths.isEmpty());

        // A name of spaces enables Rename and keeps the old name.
        page.renameField().setText(u"   "_qs);
        QVERIFY(page.renameButton().isEnabled());
        page.renameButton().click();
        QCOMPARE(page.renameField().text(), QString());
        // The press empties the field even when the name is refused, and an empty field disables
        // the button again.
        QVERIFY(!page.renameButton().isEnabled());
        QCOMPARE(views.callouts().para().book().areaWithId(id)->name, u"Shop"_qs);
        page.renameField().setText(u"Store"_qs);
        page.renameButton().click();
        QCOMPARE(views.callouts().para().book().areaWithId(id)->name, u"Store"_qs);

        // Cancelling the question changes nothing; confirming empties the selection first.
        views.store().setMainSelection(paraListRows::areaRoute(id));
        page.askToDelete();
        ConfirmSheet* sheet = sheetOf(page);
        QVERIFY(sheet);
        QCOMPARE(sheet->findChildren<QLabel*>().first()->text(), u"Delete area “Store”?"_qs);
        QCOMPARE(sheet->findChildren<QLabel*>().last()->text(),
                 u"The projects stay untouched. Callouts that belong only to this area go back to the Inbox."_qs);
        QCOMPARE(sheet->confirmButton().text(), u"Delete"_qs);
        sheet->cancelButton().click();
        // The closed sheet is deleted later, not at once. Without returning to the event loop it
        // would still be found as a child, so the pending deletes are carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!page.findChild<ConfirmSheet*>());
        QVERIFY(views.callouts().para().book().areaWithId(id));
        QCOMPARE(views.store().state().mainSelection, paraListRows::areaRoute(id));
        // Has three states: empty if the selection was never cleared, otherwise whether the area
        // still existed at the first change without a selection. Only true proves the order.
        std::optional<bool> areaLeftWhenSelectionCleared;
        connect(&views.store(), &WibbeltStore::changed, &page, [&] {
            // Records the first such change only, as later ones arrive when the area is already
            // deleted and would overwrite the answer with false.
            if (!views.store().state().mainSelection && !areaLeftWhenSelectionCleared)
                areaLeftWhenSelectionCleared = views.callouts().para().book().areaWithId(id) != nullptr;
        });
        page.askToDelete();
        QVERIFY(sheetOf(page));
        sheetOf(page)->confirmButton().click();
        QCOMPARE(areaLeftWhenSelectionCleared, std::optional(true));
        QVERIFY(!views.callouts().para().book().areaWithId(id));
        // The widgets the page gave up when its area went are deleted later too, and would
        // otherwise be counted below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Of the lists, only the line of what was not saved stays, out of sight: the book was saved.
        const QList<RowListView*> left = page.findChildren<RowListView*>();
        QVERIFY(left.size() == 1 && left.front()->objectName() == u"areaNotices"_qs && left.front()->isHidden());
        QStringList texts;
        for (const QLabel* label : page.findChildren<QLabel*>())
            texts << label->text();
        QVERIFY2(texts.join(u'|').contains(u"Deleted."_qs), qPrintable(texts.join(u'|')));
    }

    void deletingAnAreaSendsItsOwnCalloutsBackToTheInbox()
    {
        ViewsStore views;
        const QString path = QDir(views.fixture().root()).filePath(u"finds.db"_qs);
        auto database = std::make_shared<FindStore>(path);
        // The slice gets a real database and a clock, so that the effect of the deletion can be
        // read back from storage and not just from memory.
        views.store().attachOnce<CalloutStore>().installCallouts(database,
                                                                 [] { return QDateTime::currentDateTimeUtc(); });
        const QUuid id = *views.callouts().para().addArea(u"Shop"_qs);
        const QUuid kept = *views.callouts().para().addArea(u"Garden"_qs);
        views.callouts().para().setProject(u"/p/till"_qs, id, true);
        // The three cases are a callout held only by the area, one that also has a project, and
        // one in an area that stays.
        const Find onlyArea = viewsFind(u"only the area"_qs, std::nullopt, id);
        const Find withProject = viewsFind(u"with a project"_qs, u"/p/till"_qs, id);
        const Find elsewhere = viewsFind(u"another area"_qs, std::nullopt, kept);
        // Written straight to the database, so the slice knows none of them until loadFinds has
        // finished.
        for (const Find& find : {onlyArea, withProject, elsewhere})
            database->insert(find);
        views.fixture().await(views.store().attachOnce<CalloutStore>().actions().loadFinds());
        views.fixture().await(views.callouts().para().deleteArea(id));
        QVERIFY(!views.callouts().para().book().areaWithId(id));
        QCOMPARE(database->lookup(onlyArea.id).find->area, std::nullopt);
        // The deleted area is taken off this callout too, although it has a project to fall back
        // on.
        QCOMPARE(database->lookup(withProject.id).find->area, std::nullopt);
        QCOMPARE(database->lookup(withProject.id).find->project, u"/p/till"_qs); // projects untouched
        QCOMPARE(database->lookup(elsewhere.id).find->area, kept);
        // Only the first callout is back: the second still has its project and the third its area.
        QCOMPARE(views.callouts().eingangZurufe().size(), size_t(1)); // back in the Inbox
        // An area that is gone: nothing happens.
        views.fixture().await(views.callouts().para().deleteArea(id));
        // One area is left, Garden. Deleting an id for the second time must still finish, or the
        // wait above would not end well.
        QCOMPARE(views.callouts().para().book().areas.size(), size_t(1));
    }

    void vocabularyPageFollowsTheBuild()
    {
        ViewsStore views;
        views.callouts().para().changePara([](ParaBook& book) {
            // One entry for a known project and one for a path that no folder has.
            book.vocab.insert(u"/p/web"_qs, {{u"studio"_qs}, {u"frontend"_qs}, QDateTime::currentDateTimeUtc()});
            book.vocab.insert(u"/gone"_qs, {{u"old"_qs}, {}, QDateTime::currentDateTimeUtc()});
        });
        VocabularyPage page(views.callouts());
        // One row for each of the three known projects; the entry for the unknown path gets none.
        QCOMPARE(page.shownRows().rowCount(), 3);
        // Three projects less the one with a vocabulary leaves two to add. Filtering by the
        // ellipsis keeps just the buttons that lead to a question.
        QCOMPARE(paraButtonTexts(page).filter(u"…"_qs), (QStringList{u"Add 2…"_qs, u"Recreate All…"_qs}));
        // The search narrows the list's filter; the rows stay in the list's model.
        page.queryField().setText(u"frontend"_qs);
        QCOMPARE(page.shownRows().rowCount(), 1);
        // The search found the row by a word of its vocabulary, not by its name, and the row joins
        // both of the entry's word lists.
        QCOMPARE(page.shownRows().rowAt(0).trailing, u"studio · frontend"_qs);
        QCOMPARE(page.list().rows().rowCount(), 3);
        page.queryField().setText(u"FRONT end"_qs);
        // Letter case and the space are ignored, so FRONT end still finds frontend.
        QCOMPARE(page.shownRows().rowCount(), 1);
        page.queryField().clear();
        QCOMPARE(page.shownRows().rowCount(), 3);
        // The search is left narrowed to one row on purpose for what follows: the question must
        // still speak of all 3 projects, not of the rows shown.
        page.queryField().setText(u"frontend"_qs);
        // Showing the page drops the entry of the project no longer known.
        page.show();
        QVERIFY(!views.callouts().para().book().vocab.contains(u"/gone"_qs));
        page.hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // "Recreate All…" asks with the number of calls.
        buttonNamed(page, u"Recreate All…"_qs)->click();
        // The page is hidden again by now; the sheet is still found because it is visible relative
        // to its window.
        ConfirmSheet* sheet = sheetOf(page);
        QVERIFY(sheet);
        QCOMPARE(sheet->findChildren<QLabel*>().first()->text(),
                 u"Recreate the project vocabulary for all 3 projects?"_qs);
        // The number counts calls and not projects: all three fit into one.
        QVERIFY(
            sheet->findChildren<QLabel*>().last()->text().startsWith(u"1 AI calls from your Claude subscription"_qs));
        QCOMPARE(sheet->confirmButton().text(), u"Recreate"_qs);
        QTest::keyClick(&sheet->cancelButton(), Qt::Key_Escape); // Escape cancels
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!page.findChild<ConfirmSheet*>());
        // No progress means that cancelling started no build.
        QVERIFY(!views.callouts().vocabulary().vocabProgress());
    }

    // Without a place the page is one block in the middle, and it asks for no setting on a phone.
    void thoughtMapWithoutPlacesIsOneBlock_data()
    {
        // The slot below runs once for each row, so the block must hold together at both window
        // sizes.
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest window") << QSize(760, 640);
        QTest::newRow("default window") << QSize(1100, 840);
    }
    void thoughtMapWithoutPlacesIsOneBlock()
    {
        QFETCH(QSize, size);
        ViewsStore views;
        ThoughtMapView map(views.store());
        map.resize(size);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        const auto* empty = map.findChild<EmptyTabState*>();
        QVERIFY(empty && empty->isVisibleTo(&map));
        QList<KitLabel*> texts = empty->findChildren<KitLabel*>();
        // Labels without text may exist in the empty state but show nothing, so only the heading
        // and the description are counted.
        texts.removeIf([](const KitLabel* label) { return label->text().isEmpty(); });
        QCOMPARE(texts.size(), 2);
        // geometry() is relative to a label's parent, so comparing it with the height of the empty
        // state holds only while the labels sit directly in it.
        const QRect heading = texts.at(0)->geometry();
        const QRect description = texts.at(1)->geometry();
        // bottom() is the last row of pixels inside a rectangle, so two labels that touch are
        // already 1 apart.
        QVERIFY2(description.top() - heading.bottom() <= 16,
                 qPrintable(QString::number(description.top() - heading.bottom()) + u" px apart"_qs));
        // The block stands in the middle of the page's height.
        const int middle = (heading.top() + description.bottom()) / 2;
        // Allows 40 pixels either way: in an empty state 600 high, the middle of the block may lie
        // from 260 to 340.
        QVERIFY2(std::abs(middle - empty->height() / 2) <= 40, qPrintable(QString::number(middle)));
        QCOMPARE(texts.at(1)->text(), u"Callouts with a place show up here."_qs);
    }

    // New callouts leave the overview's scroll position and the line the keys are on.
    void thoughtMapSideKeepsItsPlace()
    {
        ViewsStore views;
        std::vector<Find> finds;
        for (int at = 0; at < 30; ++at) {
            Find find = viewsFind(u"thought %1"_qs.arg(at));
            // Latitudes 10 to 39, a whole degree apart, keep the places from falling together, so
            // 30 callouts give 30 lines.
            find.place = Find::Place{10.0 + at, 20.0, std::nullopt};
            finds.push_back(find);
        }
        views.setFinds(finds);
        ThoughtMapView map(views.store());
        map.resize(900, 500);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        ChoiceList& side = map.sideList();
        QCOMPARE(side.rows().rows().size(), size_t(30));
        side.setFocus();
        // Stops at row 20, far enough down to scroll. The limit of 40 steps ends the loop even if
        // the key stops moving the line.
        for (int step = 0; step < 40 && side.currentIndex().row() < 20; ++step)
            QTest::keyClick(&side, Qt::Key_Down);
        QCOMPARE(map.picked(), std::nullopt); // moving picks nothing
        // The line is remembered by its key, because a new callout may shift the row numbers.
        const QString key = side.currentIndex().data(RowListModel::KeyRole).toString();
        const int scrolled = side.verticalScrollBar()->value();
        // At zero the later comparison would pass even if the list jumped back to its top.
        QVERIFY(scrolled > 0);
        Find another = viewsFind(u"one more"_qs);
        another.place = Find::Place{-40, 20, std::nullopt};
        finds.push_back(another);
        views.setFinds(finds);
        QCOMPARE(side.rows().rows().size(), size_t(31));
        QCOMPARE(side.currentIndex().data(RowListModel::KeyRole).toString(), key);
        QCOMPARE(side.selectedRoute(), std::optional(key));
        QCOMPARE(side.verticalScrollBar()->value(), scrolled);
        QTest::keyClick(&side, Qt::Key_Return);
        // A line's key is the pin's id behind place:. If nothing had been picked, the left side
        // would be the bare prefix and the comparison would fail.
        QCOMPARE(u"place:"_qs + map.picked().value_or(QString()), key);
    }

    void thoughtMapPicksPlaces()
    {
        ViewsStore views;
        ThoughtMapView map(views.store());
        QVERIFY(map.pins().empty());
        QVERIFY(!map.canvas().isVisibleTo(&map));
        Find berlin = viewsFind(u"idea at the gate"_qs);
        berlin.place = Find::Place{52.5163, 13.3777, u"Brandenburg Gate"_qs};
        Find broken = viewsFind(u"broken place"_qs);
        // A latitude that is not a number and a longitude of 500 are no place on earth, so three
        // callouts give two pins.
        broken.place = Find::Place{std::numeric_limits<double>::quiet_NaN(), 500, std::nullopt};
        Find lisbon = viewsFind(u"tram thought"_qs);
        lisbon.place = Find::Place{38.7223, -9.1393, std::nullopt};
        // Pins of as many callouts go newest first: Berlin's is the newer one, so Lisbon's is second.
        berlin.capturedAt = lisbon.capturedAt.addSecs(60);
        views.setFinds({berlin, broken, lisbon});
        QCOMPARE(map.pins().size(), size_t(2));
        map.resize(1100, 700);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // A marker on the map picks its place; "All Places" goes back.
        const QString lisbonPin = map.pins().at(1).id();
        // The marker's position depends on the size of the canvas, so it is asked for only after
        // the map is shown, and it is empty for a pin without a marker.
        const std::optional<QPointF> marker = map.canvas().markerCentre(lisbonPin);
        QVERIFY(marker);
        QTest::mouseClick(&map.canvas(), Qt::LeftButton, {}, marker->toPoint());
        QCOMPARE(map.picked(), lisbonPin);
        QVERIFY(buttonNamed(map, u"‹ All Places"_qs));
        buttonNamed(map, u"‹ All Places"_qs)->click();
        QCOMPARE(map.picked(), std::nullopt);
        // A place line picks its place and lists its callouts.
        QVERIFY(test::clickRow(map.sideList(), u"place:"_qs + lisbonPin));
        QCOMPARE(map.picked(), lisbonPin);
        QCOMPARE(map.sideList().rows().texts().first(), u"tram thought"_qs);
        buttonNamed(map, u"‹ All Places"_qs)->click();
        // A picked place whose callouts are gone falls back to the overview.
        map.pick(lisbonPin, true);
        views.setFinds({berlin});
        QCOMPARE(map.pins().size(), size_t(1));
        // The button back belongs to a picked place, so its absence shows that the overview has
        // returned.
        QVERIFY(!buttonNamed(map, u"‹ All Places"_qs));
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its generated moc
// code has to be included here, below the definition it refers to.
TAVRIN_TEST(ParaViewsTest)
#include "ParaViewsTest.moc"
