/*
 * Builds the entries through which the main window gets the PARA lists, their pages and the
 * thought map. paraEntry supplies what the lists share, and the areas and resources entries then
 * replace or add to parts of it. Almost everything is handed over as closures that read the store
 * when they are called, so an entry holds no rows, counts or button states of its own. The
 * closures capture the store by reference, so it has to outlive the registered entries.
 */
#include "Tavrin/Callouts/Views/ParaViews.h"

#include "Tavrin/Callouts/AreaSuggester.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/AreaPage.h"
#include "Tavrin/Callouts/Views/AreasHeader.h"
#include "Tavrin/Callouts/Views/ParaList.h"
#include "Tavrin/Callouts/Views/ParaListSources.h"
#include "Tavrin/Callouts/Views/ThoughtMapView.h"
#include "Tavrin/Callouts/Views/VocabularyPage.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavrin {

namespace {

using Rows = std::vector<ListRow> (*)(WibbeltStore&);
using Count = qsizetype (*)(WibbeltStore&);

// A list whose badge, when `badge` is set, is its count (from `least` up); every PARA list
// reads again after the callouts, the book, the build, the suggestions and the steering rows.
MainListEntry paraEntry(WibbeltStore& store, const QString& name, Rows rows, Count count,
                        std::optional<qsizetype> least)
{
    // `rows` and `count` are plain function pointers and are copied into the closures, so they
    // stay usable after this function has returned.
    MainListEntry entry;
    entry.section = SidebarSection::Para;
    entry.widget = [&store, name, rows]() -> QWidget* {
        return new ParaList(store, name, [&store, rows] { return rows(store); });
    };
    // The time passed in is not used: a count that depends on time, such as the archive's, gets it
    // from the store.
    entry.rowCount = [&store, count](const QDateTime&) { return count(store); };
    // Without `least` no text function is set. With 0 an empty list still shows "0"; with 1 it
    // shows no badge, because 0 >= 1 fails and the hint becomes nullopt.
    if (least)
        entry.text = [&store, count, least](const QDateTime&) {
            const qsizetype number = count(store);
            return ListText{number >= *least ? std::optional(SidebarHint{QString::number(number)}) : std::nullopt,
                            std::nullopt};
        };
    // Whatever a list or its badge reads must be announced by one of these; a new source without
    // its signal here would leave them showing old values until something else changes.
    entry.watch.store(StoreAspect::Projects)
        .slice(&CalloutStore::calloutsChanged)
        .slice(&CalloutStore::paraChanged)
        .slice(&CalloutStore::areaWorkChanged)
        .follow(&watchSteering);
    return entry;
}

MainListEntry areasEntry(WibbeltStore& store)
{
    // The widget made by paraEntry is replaced below, which is why the name "areasList" and the
    // rows function appear a second time; keep the two in step.
    MainListEntry entry = paraEntry(store, QStringLiteral("areasList"), &paraListSources::areas,
                                    &paraListSources::areaCount, 0);
    // A count of areas only in memory is no count: the badge says they are not saved.
    entry.text = [&store, counted = entry.text](const QDateTime& now) {
        // `counted` is the text function from paraEntry, copied before the assignment replaces it.
        // Capturing the entry by reference instead would make this closure call itself without
        // end.
        const CalloutStore* callouts = store.findSlice<CalloutStore>();
        if (callouts && callouts->para().saveProblem())
            return ListText{SidebarHint::notSaved(), std::nullopt};
        return counted(now);
    };
    entry.widget = [&store]() -> QWidget* {
        auto* list = new ParaList(store, QStringLiteral("areasList"),
                                  [&store] { return paraListSources::areas(store); });
        // AreasHeader takes the slice by reference, so the list goes without a header when there
        // is no slice.
        if (CalloutStore* callouts = store.findSlice<CalloutStore>())
            list->setHeader(new AreasHeader(*callouts));
        list->setActions(
            [&store](const QString& key, const QString& action) { paraListSources::areaAction(store, key, action); });
        return list;
    };
    // Offers one button at most, by what is running: "Cancel" during a vocabulary build, nothing
    // while areas are being suggested, else "Suggest Areas". The build is asked about first, so it
    // can still be cancelled when both run.
    entry.headerActions = [&store]() -> std::vector<HeaderAction> {
        CalloutStore* callouts = store.findSlice<CalloutStore>();
        if (!callouts)
            return {};
        VocabularyBuilder& vocabulary = callouts->vocabulary();
        if (vocabulary.vocabProgress())
            return {{QStringLiteral("Cancel"), [&vocabulary] { vocabulary.cancelVocabulary(); }}};
        AreaSuggester& suggester = callouts->areaSuggester();
        if (suggester.areaSuggesting())
            return {};
        return {{QStringLiteral("Suggest Areas"), [&suggester] {
                     suggester.suggestAreas(); /* runs on by itself */
                 }}};
    };
    return entry;
}

MainListEntry resourcesEntry(WibbeltStore& store)
{
    MainListEntry entry = paraEntry(store, QStringLiteral("resourcesList"), &paraListSources::resources,
                                    &paraListSources::resourceCount, 0);
    entry.headerActions = [&store] {
        // The clipboard is read inside the action, so the text captured is what it holds at the
        // click and not when the button was made.
        return std::vector<HeaderAction>{{QStringLiteral("From Clipboard"), [&store] {
                                              store.slice<CalloutStore>().capture().captureFromClipboard(
                                                  QGuiApplication::clipboard()->text()); // runs on by itself
                                          }}};
    };
    return entry;
}

// QUuid turns text that is not a well-formed id into the null id, so a route parameter such as
// "abc" gives no page. A well-formed id is not looked up in the book here; AreaPage receives it as
// it is.
QWidget* areaPageFor(WibbeltStore& store, const QString& parameter)
{
    CalloutStore* callouts = store.findSlice<CalloutStore>();
    const QUuid id(parameter);
    if (!callouts || id.isNull())
        return nullptr;
    return new AreaPage(*callouts, id);
}

} // namespace

void registerParaViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // Starts at 1: with no project rows the badge disappears instead of showing "0".
    registry.lists().add(MainList::ParaProjekte,
                         paraEntry(store, QStringLiteral("paraProjectsList"), &paraListSources::projects,
                                   &paraListSources::projectRowCount, 1));
    registry.lists().add(MainList::Bereiche, areasEntry(store));
    registry.lists().add(MainList::Ressourcen, resourcesEntry(store));
    // No badge for the archive, though its row count is still available through rowCount.
    registry.lists().add(MainList::Archiv,
                         paraEntry(store, QStringLiteral("archiveList"), &paraListSources::archive,
                                   &paraListSources::archiveRowCount, std::nullopt));
    registry.pages().add(RouteKind::Area, [&store](const QString& parameter) { return areaPageFor(store, parameter); });
    // There is one vocabulary page, so the route's parameter is ignored.
    registry.pages().add(RouteKind::Vocabulary, [&store](const QString&) -> QWidget* {
        CalloutStore* callouts = store.findSlice<CalloutStore>();
        return callouts ? new VocabularyPage(*callouts) : nullptr;
    });
    registry.tools().add(MainTool::Karte,
                         {.symbol = QStringLiteral("map"), .sidebarRow = true, .page = [&store]() -> QWidget* {
                              return new ThoughtMapView(store);
                          }});
}

} // namespace tavrin
