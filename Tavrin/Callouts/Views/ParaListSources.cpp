/*
 * Reads the store's slices at the moment of each call and hands the result to the row builders in
 * paraListRows; no rows or counts are kept here. Every public function looks up the callout slice
 * itself and copes with its absence, so the sidebar can ask before or without it. Projects from
 * the steering rows come in by a second way, through the read model, and are sorted into the
 * parked and stopped lists by onList. The counts are worked out apart from the lines, so a change
 * to what a list shows needs a look at its count too.
 */
#include "Tavrin/Callouts/Views/ParaListSources.h"

#include "Tavrin/Callouts/AreaSuggester.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/ParaListRows.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/SteeringDigests/VerdictRows.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin::paraListSources {

namespace {

const std::vector<SteeringItem>& steeringItems(WibbeltStore& store)
{
    // Static because the function returns a reference: a local empty vector would be gone when the
    // caller reads it. The same holds for the fallbacks in bookOf and findsOf.
    static const std::vector<SteeringItem> none;
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
    return steering ? steering->steeringItems() : none;
}

// Judges the rows by steeringNow(store). Both archive() and archiveRowCount() come through here,
// so they agree on which projects are parked or stopped.
std::vector<SteeringItem> onList(WibbeltStore& store, MainList list)
{
    return VerdictRows::verdictRows(steeringItems(store), list, steeringNow(store));
}

// For projects(), which carries on without the callout slice and still needs a book for the
// reference in ProjectsInputs.
const ParaBook& bookOf(WibbeltStore& store)
{
    static const ParaBook empty;
    const CalloutStore* callouts = store.findSlice<CalloutStore>();
    return callouts ? callouts->para().book() : empty;
}

const std::vector<Find>& findsOf(WibbeltStore& store)
{
    static const std::vector<Find> none;
    const CalloutStore* callouts = store.findSlice<CalloutStore>();
    return callouts ? callouts->finds() : none;
}

} // namespace

std::vector<ListRow> areas(WibbeltStore& store)
{
    const CalloutStore* callouts = store.findSlice<CalloutStore>();
    if (!callouts)
        return {};
    const AreaSuggester& suggester = callouts->areaSuggester();
    // AreasInputs mostly holds references, so it is built inside the call and is not kept. The
    // named fields have to stay in the order in which the struct declares them.
    std::vector<ListRow> rows = paraListRows::areaRows({
        .para = callouts->para().book(),
        .folders = store.state().cachedFolders,
        .finds = callouts->finds(),
        .projectsWithVocabulary = callouts->vocabulary().projectsWithVocabulary(),
        .suggestions = suggester.areaSuggestions(),
        .suggesting = suggester.areaSuggesting(),
    });
    // An area only in memory is gone at the next start: the list says so above the areas.
    if (const std::optional<QString>& unsaved = callouts->para().saveProblem())
        rows.insert(rows.begin(), ListRow::warningLine(*unsaved));
    return rows;
}

// The key is not taken apart: the key of each present suggestion is built again with suggestionKey
// and compared, so the key's form is known in one place only.
void areaAction(WibbeltStore& store, const QString& key, const QString& action)
{
    CalloutStore* callouts = store.findSlice<CalloutStore>();
    if (!callouts)
        return;
    AreaSuggester& suggester = callouts->areaSuggester();
    const std::vector<ParaBook::Area>& suggestions = suggester.areaSuggestions();
    const auto found = std::find_if(suggestions.begin(), suggestions.end(), [&key](const ParaBook::Area& suggestion) {
        return paraListRows::suggestionKey(suggestion.id) == key;
    });
    // The key may belong to another line, or to a suggestion that has been settled since the line
    // was drawn; neither does anything.
    if (found == suggestions.end())
        return;
    const ParaBook::Area suggestion = *found; // accepting takes it out of the list
    // The action arrives as the button's text, which is why it is compared with the constants the
    // rows are built from. Other text is ignored.
    if (action == paraListRows::acceptAction)
        suggester.acceptAreaSuggestion(suggestion);
    else if (action == paraListRows::dismissAction)
        suggester.dismissAreaSuggestion(suggestion.id);
}

std::vector<ListRow> resources(WibbeltStore& store)
{
    const CalloutStore* callouts = store.findSlice<CalloutStore>();
    if (!callouts)
        return {};
    return paraListRows::resourceRows(callouts->resourceFinds(), {store.state().cachedFolders, callouts->para().book()},
                                      steeringNow(store));
}

std::vector<ListRow> archive(WibbeltStore& store)
{
    const CalloutStore* callouts = store.findSlice<CalloutStore>();
    if (!callouts)
        return {};
    // The closed callouts are passed uncut, because the builder needs their full number for the
    // heading and does the cutting itself.
    return paraListRows::archiveRows(callouts->archivedZurufe(), onList(store, MainList::Park),
                                     onList(store, MainList::Stopp),
                                     {store.state().cachedFolders, callouts->para().book()});
}

ParaProjects paraProjects(WibbeltStore& store)
{
    const CalloutStore* callouts = store.findSlice<CalloutStore>();
    if (!callouts)
        return {};
    return callouts->para().paraProjectRows();
}

std::vector<ListRow> projects(WibbeltStore& store)
{
    // A named local, since ProjectsInputs refers to it while the rows are built.
    const ParaProjects rows = paraProjects(store);
    const CalloutStore* callouts = store.findSlice<CalloutStore>();
    // The goal is looked up by path when the builder asks for it, and only its text is passed on.
    // No slice and no open goal both give nullopt.
    const auto openGoal = [callouts](const QString& path) -> std::optional<QString> {
        const std::optional<ProjectFacts::OpenGoal> goal = callouts ? callouts->facts().openGoal(path) : std::nullopt;
        return goal ? std::optional(goal->text) : std::nullopt;
    };
    return paraListRows::projectRows(
        {.projects = rows, .para = bookOf(store), .finds = findsOf(store), .openGoal = openGoal});
}

qsizetype areaCount(WibbeltStore& store)
{
    const CalloutStore* callouts = store.findSlice<CalloutStore>();
    return callouts ? callouts->para().areaCount() : 0;
}

qsizetype resourceCount(WibbeltStore& store)
{
    const CalloutStore* callouts = store.findSlice<CalloutStore>();
    return callouts ? qsizetype(callouts->resourceFinds().size()) : 0;
}

qsizetype archiveRowCount(WibbeltStore& store)
{
    const CalloutStore* callouts = store.findSlice<CalloutStore>();
    const qsizetype closed = callouts ? qsizetype(callouts->archivedZurufe().size()) : 0;
    // Uses the same limit as the list: with 130 closed callouts, 4 parked and 2 stopped projects
    // this is 100 + 4 + 2 = 106; with 30 closed ones it is 36.
    return std::min(closed, paraListRows::archiveShown) + qsizetype(onList(store, MainList::Park).size())
        + qsizetype(onList(store, MainList::Stopp).size());
}

qsizetype projectRowCount(WibbeltStore& store)
{
    const CalloutStore* callouts = store.findSlice<CalloutStore>();
    return callouts ? callouts->para().paraProjectRowCount() : 0;
}

} // namespace tavrin::paraListSources
