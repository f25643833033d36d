/*
 * Keeps the list of today's projects in step with the evening report, the steering data and the
 * store's navigation. The first two redraw it through refresh(), while a navigation change only
 * moves the selection. A row's button comes back as the row's key and the action's text, from
 * which runAction() finds the report entry and starts the agent in its folder.
 */
#include "Tavrin/Hygiene/Views/EveningList.h"

#include "Tavrin/Hygiene/Views/EveningRows.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/ReadModel/EveningReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/Views/PathVerdictMark.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin {

EveningList::EveningList(WibbeltStore& store, const EveningReading& evening, QWidget* parent)
    : SelectingList(store, parent), m_store(store), m_evening(evening)
{
    setObjectName(QStringLiteral("eveningList"));
    evening.watchEvening(this, [this] { refresh(); });
    watchSteering(store, this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Navigation))
            followSelection();
    });
    connect(this, &RowListView::actionChosen, this, &EveningList::runAction);
    refresh();
    markRowsShowOnly(); // a row shows its project
}

void EveningList::refresh()
{
    const std::optional<Feierabend::Report>& report = m_evening.eveningReport();
    setFirstRoute(EveningRows::firstRoute(report));
    // Read once per redraw, so the verdicts of all rows are judged at the same moment.
    const QDateTime now = steeringNow(m_store);
    rows().setRows(
        EveningRows::rows(report, [this, now](const QString& path) { return pathVerdictMark(m_store, path, now); }));
    showSelection(m_store.state().mainSelection);
}

void EveningList::runAction(const QString& key, const QString& action)
{
    // The report may have changed since the row was drawn, so the entry is looked up again by its
    // route. A key that no longer matches does nothing.
    const std::optional<Feierabend::Report>& report = m_evening.eveningReport();
    if (action != EveningRows::saveWithClaude || !report)
        return;
    const auto entry = std::ranges::find_if(
        report->entries, [&](const Feierabend::Entry& e) { return MainRoute::ofProject(e.projectId) == key; });
    if (entry != report->entries.end())
        saveWithClaude(*entry);
}

void EveningList::saveWithClaude(const Feierabend::Entry& entry)
{
    m_store.desktop().startAgent(entry.path, EveningRows::commitPrompt, QStringLiteral("claude"));
}

} // namespace tavrin
