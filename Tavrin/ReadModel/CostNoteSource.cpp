/*
 * Forwards to the radar attached to the store's read model, looking it up on each call so that no
 * pointer to it is kept here.
 */
#include "Tavrin/ReadModel/CostNoteSource.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"

namespace tavrin {

std::optional<CostNote> costNote(const WibbeltStore& store, const QString& path)
{
    const CostNoteSource* radar = ProjectReadModel::find<CostNoteSource>(store);
    return radar ? radar->costNote(path) : std::nullopt;
}

void showCosts(const WibbeltStore& store, const QString& path)
{
    if (const CostNoteSource* radar = ProjectReadModel::find<CostNoteSource>(store))
        radar->showCosts(path);
}

void watchCostNotes(const WibbeltStore& store, QObject* context, std::function<void()> changed)
{
    // Only the radar attached now is watched; with none, `changed` is dropped and a later radar
    // will not call it.
    if (const CostNoteSource* radar = ProjectReadModel::find<CostNoteSource>(store))
        radar->watchCostNotes(context, std::move(changed));
}

} // namespace tavrin
