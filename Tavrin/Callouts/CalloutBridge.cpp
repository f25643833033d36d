#include "Tavrin/Callouts/CalloutBridge.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/EnumText.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace tavrin::CalloutBridge {

namespace {

using Parameters = BridgeAction::Parameters;
namespace text = SnapshotText;

const QString sliceGone = u"the callouts have gone"_qs;

// The capture shortcut with `text` in place of the clipboard; ends when it is stored.
QCoro::Task<ActionResult> captureCallout(WibbeltStore* store, Parameters parameters)
{
    const std::optional<QString> text = ActionParameters::text(parameters, u"text"_qs);
    if (!text)
        co_return ActionResult::failed(u"no text to capture"_qs);
    QPointer<CalloutStore> callouts(&store->slice<CalloutStore>());
    QCoro::Task<> capturing = callouts->capture().captureFromClipboard(*text);
    co_await capturing;
    if (!callouts)
        co_return ActionResult::failed(sliceGone);
    co_return ActionResult::ok(store->state().statusLine());
}

// A callout from the test harness, with its place when "lat" and "lon" are given.
ActionResult zurufCapture(WibbeltStore& store, const Parameters& parameters)
{
    CalloutDraft draft;
    const std::optional<double> latitude = ActionParameters::decimal(ActionParameters::text(parameters, u"lat"_qs));
    const std::optional<double> longitude = ActionParameters::decimal(ActionParameters::text(parameters, u"lon"_qs));
    if (latitude && longitude)
        draft.place = Find::Place{*latitude, *longitude, ActionParameters::text(parameters, u"placeName"_qs)};
    const std::optional<QString> text = ActionParameters::text(parameters, u"text"_qs);
    if (!text)
        return ActionResult::failed(u"text missing"_qs);
    draft.text = *text;
    draft.source = parameters.value(u"source"_qs, u"mac"_qs);
    draft.capturedAt = store.now();
    const std::optional<QUuid> id = store.slice<CalloutStore>().capture().captureZuruf(draft);
    if (!id)
        return ActionResult::failed(u"text missing"_qs);
    return ActionResult::ok(id->toString(QUuid::WithoutBraces));
}

// A recording on this computer handed in as the phone exchange hands in a watch memo:
// transcribed, then stored and enriched as a callout from the watch.
QCoro::Task<ActionResult> zurufVoiceMemo(WibbeltStore* store, Parameters parameters)
{
    const std::optional<QString> path = ActionParameters::text(parameters, u"path"_qs);
    if (!path)
        co_return ActionResult::failed(u"path missing"_qs);
    const QUuid id = QUuid::createUuid();
    QCoro::Task<std::optional<QString>> taking = store->slice<CalloutStore>().capture().takeVoiceMemo(
        id, *path, parameters.value(u"source"_qs, u"watch"_qs));
    if (const std::optional<QString> failure = co_await taking)
        co_return ActionResult::failed(*failure);
    co_return ActionResult::ok(id.toString(QUuid::WithoutBraces));
}

// Files a callout under an area ("area", by name) or a project ("project", by display name;
// empty: none).
ActionResult zurufAssign(WibbeltStore& store, const Parameters& parameters)
{
    const QUuid id(parameters.value(u"id"_qs));
    if (id.isNull())
        return ActionResult::failed(u"id missing"_qs);
    CalloutStore& callouts = store.slice<CalloutStore>();
    if (parameters.contains(u"area"_qs)) {
        const QString name = parameters.value(u"area"_qs);
        const auto& areas = callouts.para().book().areas;
        const auto area = std::find_if(areas.begin(), areas.end(), [&name](const auto& a) { return a.name == name; });
        if (area == areas.end())
            return ActionResult::failed(u"no area "_qs + name);
        callouts.changes().assignCalloutToArea(id, area->id); // lands by itself
        return ActionResult::ok(u"assigned"_qs);
    }
    const QString project = parameters.value(u"project"_qs);
    if (project.isEmpty()) {
        callouts.changes().assignCalloutToProject(id, std::nullopt); // lands by itself
        return ActionResult::ok(u"assigned"_qs);
    }
    const std::vector<FolderCache>& rows = store.state().cachedFolders;
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&project](const FolderCache& r) { return r.displayName == project; });
    if (row == rows.end())
        return ActionResult::failed(u"no project "_qs + project);
    callouts.changes().assignCalloutToProject(id, row->path); // lands by itself
    return ActionResult::ok(u"assigned"_qs);
}

// The notes vault: re-reads it and writes back; the run's result line.
QCoro::Task<ActionResult> vaultSync(WibbeltStore* store, Parameters)
{
    CalloutStore* callouts = store->findSlice<CalloutStore>();
    if (!callouts)
        co_return ActionResult::failed(u"no callouts in this store"_qs);
    QPointer<VaultSync> vault(&callouts->vault());
    co_await vault->refreshAndSyncVault();
    if (!vault)
        co_return ActionResult::failed(sliceGone);
    co_return ActionResult::ok(vault->vaultSyncSummary().value_or(u"no vault or writing off"_qs));
}

ActionResult vocabBuild(WibbeltStore& store, const Parameters& parameters)
{
    VocabularyBuilder& vocabulary = store.slice<CalloutStore>().vocabulary();
    if (ActionParameters::flagOne(ActionParameters::text(parameters, u"cancel"_qs))) {
        vocabulary.cancelVocabulary();
        return ActionResult::ok(u"cancelled"_qs);
    }
    if (ActionParameters::flagOne(ActionParameters::text(parameters, u"force"_qs)))
        vocabulary.buildProjectVocabulary(true, std::nullopt,
                                          std::numeric_limits<qsizetype>::max()); // runs on by itself
    else
        vocabulary.startVocabulary();
    return ActionResult::ok(u"vocabulary build started"_qs);
}

// A new PARA area by `name`, and the cached projects `projects` names (display names separated
// by ",") filed under it; unknown names are passed over.
ActionResult areaAdd(WibbeltStore& store, const Parameters& parameters)
{
    CalloutStore* callouts = store.findSlice<CalloutStore>();
    const std::optional<QString> name = ActionParameters::text(parameters, u"name"_qs);
    const std::optional<QUuid> area = callouts && name ? callouts->para().addArea(*name) : std::nullopt;
    if (!area)
        return ActionResult::failed(u"name missing or taken"_qs);
    const QString projects = parameters.value(u"projects"_qs);
    for (const QString& piece : projects.split(u',', Qt::SkipEmptyParts)) {
        if (const auto project = ActionParameters::findProject(store, piece.trimmed()))
            callouts->para().setProject(project->path, *area, true);
    }
    // An area only in memory is gone at the next start.
    if (const std::optional<QString>& unsaved = callouts->para().saveProblem())
        return ActionResult::failed(*unsaved);
    return ActionResult::ok(u"area added"_qs);
}

// The PARA book: its areas by name, how many projects have vocabulary, and a running build's
// progress as done/total ("-" while none runs).
void paraBook(QMap<QString, QString>& s, const CalloutStore* callouts)
{
    QStringList areas;
    qint64 vocabulary = 0;
    QString progress = u"-"_qs;
    if (callouts) {
        for (const ParaBook::Area& area : callouts->para().book().areas)
            areas << area.name;
        vocabulary = qint64(callouts->para().book().vocab.size());
        if (const auto& running = callouts->vocabulary().vocabProgress())
            progress = QString::number(running->done) + u'/' + QString::number(running->total);
    }
    s[u"para.areas"_qs] = areas.join(u',');
    s[u"para.vocab"_qs] = text::number(vocabulary);
    s[u"para.vocabProgress"_qs] = progress;
}

// The callout lists' sizes, and the latest callout (only when there is one). "zuruf.cloud" is
// the phone exchange's own key: "aus" only while nothing else has said how it stands.
void calloutKeys(QMap<QString, QString>& s, const WibbeltStore& store, const CalloutStore* callouts)
{
    static const std::vector<Find> none;
    const std::vector<Find>& finds = callouts ? callouts->finds() : none;
    s[u"callouts"_qs] = text::number(qint64(finds.size()));
    s[u"para.eingang"_qs] = text::number(callouts ? qint64(callouts->eingangZurufe().size()) : 0);
    s[u"para.ressourcen"_qs] = text::number(callouts ? qint64(callouts->resourceFinds().size()) : 0);
    s[u"para.archiv"_qs] = text::number(callouts ? qint64(callouts->archivedZurufe().size()) : 0);
    if (!s.contains(u"zuruf.cloud"_qs))
        s[u"zuruf.cloud"_qs] = u"aus"_qs;
    if (finds.empty())
        return;
    const Find& latest = finds.front();
    s[u"zuruf.lastId"_qs] = latest.id.toString(QUuid::WithoutBraces).toUpper();
    s[u"zuruf.lastTitle"_qs] = latest.title.value_or(latest.rawValue);
    s[u"zuruf.lastType"_qs] = latest.type ? enumToString(*latest.type) : u"-"_qs;
    // A known project by its name, else the area by its name.
    std::optional<QString> place;
    for (const FolderCache& row : store.state().cachedFolders) {
        if (latest.project == row.path)
            place = row.displayName;
    }
    if (!place && latest.area && callouts) {
        if (const ParaBook::Area* area = callouts->para().book().areaWithId(*latest.area))
            place = area->name;
    }
    s[u"zuruf.lastProject"_qs] = place.value_or(u"-"_qs);
    s[u"zuruf.lastBy"_qs] = latest.assignedBy ? enumToString(*latest.assignedBy) : u"-"_qs;
    s[u"zuruf.lastEnriched"_qs] = text::truth(latest.title.has_value());
}

} // namespace

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    constexpr ActionClass changesData = ActionClass::changesData;
    WibbeltStore* shared = &store;
    const auto now = [&store](ActionResult (*run)(WibbeltStore&, const Parameters&)) {
        return BridgeAction::now(changesData,
                                 [&store, run](const Parameters& parameters) { return run(store, parameters); });
    };
    const auto awaited = [shared](QCoro::Task<ActionResult> (*run)(WibbeltStore*, Parameters)) {
        return BridgeAction{changesData,
                            [shared, run](Parameters parameters) { return run(shared, std::move(parameters)); }};
    };
    // Every one writes what the user keeps: callouts, their filing, the vault's notes, the PARA book.
    std::map<QString, BridgeAction> actions;
    actions.emplace(u"captureCallout"_qs, awaited(&captureCallout));
    actions.emplace(u"zurufCapture"_qs, now(&zurufCapture));
    actions.emplace(u"zurufAssign"_qs, now(&zurufAssign));
    actions.emplace(u"zurufVoiceMemo"_qs, awaited(&zurufVoiceMemo));
    actions.emplace(u"vaultSync"_qs, awaited(&vaultSync));
    actions.emplace(u"vocabBuild"_qs, now(&vocabBuild));
    actions.emplace(u"areaAdd"_qs, now(&areaAdd));
    return actions;
}

void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store)
{
    const CalloutStore* callouts = store.findSlice<CalloutStore>();
    paraBook(snapshot, callouts);
    calloutKeys(snapshot, store, callouts);
}

} // namespace tavrin::CalloutBridge
