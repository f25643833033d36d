/*
 * Builds the rows through a temporary SteeringRowSet and moves them out; its tables for later
 * updates go with it.
 */
#include "Tavrin/Steering/SteeringRows.h"

#include "Tavrin/Steering/SteeringRowSet.h"

namespace tavrin::SteeringRows {

std::vector<SteeringItem> build(const std::vector<FolderCache>& folders, const SteeringInputs& inputs,
                                const QDateTime& now)
{
    return SteeringRowSet(folders, inputs, now).takeItems();
}

} // namespace tavrin::SteeringRows
