#pragma once

// Builds one steering row per project row, in input order, running the steering rules over
// the whole list in their fixed order of passes. Pure: reads its arguments only.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Steering/SteeringInputs.h"
#include "Tavrin/Store/FolderCache.h"

#include <QDateTime>

#include <vector>

namespace tavrin::SteeringRows {

std::vector<SteeringItem> build(const std::vector<FolderCache>& folders, const SteeringInputs& inputs,
                                const QDateTime& now);

} // namespace tavrin::SteeringRows
