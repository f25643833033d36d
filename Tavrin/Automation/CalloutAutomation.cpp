/*
 * Carries out the automation actions that capture a callout, take in a voice memo and assign a
 * callout to an area or project. Each one checks its parameters, calls the CalloutStore slice and
 * turns the outcome into an ActionResult. Capture and voice memo answer with the new id without
 * braces, and zurufAssign accepts that id to file the callout.
 */
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

namespace tavrin {

ActionResult WibbeltActionProvider::zurufCapture(const Parameters& parameters)
{
    CalloutDraft draft;
    const std::optional<double> latitude = ActionParameters::decimal(ActionParameters::text(parameters, u"lat"_qs));
    const std::optional<double> longitude = ActionParameters::decimal(ActionParameters::text(parameters, u"lon"_qs));
    // A place needs both coordinates; with only one readable, the callout is captured without a
    // place rather than refused.
    if (latitude && longitude)
        draft.place = Find::Place{*latitude, *longitude, ActionParameters::text(parameters, u"placeName"_qs)};
    const std::optional<QString> text = ActionParameters::text(parameters, u"text"_qs);
    if (!text)
        return ActionResult::failed(u"text missing"_qs);
    draft.text = *text;
    draft.source = parameters.value(u"source"_qs, u"mac"_qs);
    draft.capturedAt = dates::now();
    // The store can still turn the draft down by returning no id, which is answered like an absent
    // text.
    const std::optional<QUuid> id = m_store.slice<CalloutStore>().captureZuruf(draft);
    if (!id)
        return ActionResult::failed(u"text missing"_qs);
    return ActionResult::ok(id->toString(QUuid::WithoutBraces));
}

// The parameters are taken by value because the coroutine may outlive the caller's copy while it
// waits.
QCoro::Task<ActionResult> WibbeltActionProvider::zurufVoiceMemo(Parameters parameters)
{
    const std::optional<QString> path = ActionParameters::text(parameters, u"path"_qs);
    if (!path)
        co_return ActionResult::failed(u"path missing"_qs);
    // The id is made here because takeVoiceMemo returns only a failure text; on success this is
    // the id to answer with.
    const QUuid id = QUuid::createUuid();
    QCoro::Task<std::optional<QString>> taking = m_store.slice<CalloutStore>().takeVoiceMemo(
        id, *path, parameters.value(u"source"_qs, u"watch"_qs));
    if (const std::optional<QString> failure = co_await taking)
        co_return ActionResult::failed(*failure);
    co_return ActionResult::ok(id.toString(QUuid::WithoutBraces));
}

ActionResult WibbeltActionProvider::zurufAssign(const Parameters& parameters)
{
    const QUuid id(parameters.value(u"id"_qs));
    // QUuid turns an unreadable text into the null id, so a malformed id is refused just like an
    // absent one.
    if (id.isNull())
        return ActionResult::failed(u"id missing"_qs);
    CalloutStore& callouts = m_store.slice<CalloutStore>();
    // The mere presence of "area" decides: a "project" given beside it is ignored, and an empty
    // area name is looked up like any other.
    if (parameters.contains(u"area"_qs)) {
        const QString name = parameters.value(u"area"_qs);
        const auto& areas = callouts.para().areas;
        const auto area = std::find_if(areas.begin(), areas.end(), [&name](const auto& a) { return a.name == name; });
        if (area == areas.end())
            return ActionResult::failed(u"no area "_qs + name);
        callouts.assignZurufToArea(id, area->id); // lands by itself
        return ActionResult::ok(u"assigned"_qs);
    }
    const QString project = parameters.value(u"project"_qs);
    // An absent and an empty project mean the same here: the callout is assigned to no project.
    if (project.isEmpty()) {
        callouts.assignZurufToProject(id, std::nullopt); // lands by itself
        return ActionResult::ok(u"assigned"_qs);
    }
    const std::vector<FolderCache>& rows = m_store.state().cachedFolders;
    // Names are compared exactly, case included, and the first match wins; the store is then given
    // the folder's path, not its name.
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&project](const FolderCache& r) { return r.displayName == project; });
    if (row == rows.end())
        return ActionResult::failed(u"no project "_qs + project);
    callouts.assignZurufToProject(id, row->path); // lands by itself
    return ActionResult::ok(u"assigned"_qs);
}

} // namespace tavrin
