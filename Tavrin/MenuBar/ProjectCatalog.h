#pragma once

// The projects as entities, in steering-row order, and the spoken summary of the decisions
// still open. Pure.

#include "Tavrin/MenuBar/ProjectEntity.h"

#include <vector>

namespace tavrin {

struct SteeringItem;

namespace ProjectCatalog {

// One entity per row, in row order.
std::vector<ProjectEntity> entities(const std::vector<SteeringItem>& rows, const QDateTime& now);
// The entities of the open proposals, in the order the steering lists pend them.
std::vector<ProjectEntity> openDecisions(const std::vector<SteeringItem>& rows, const QDateTime& now);
// "No project waits for your decision." or "3 projects wait for your decision: A, B, C."
QString openSentence(const std::vector<ProjectEntity>& entities);

// The entities with these ids, in the ids' order; an unknown id is skipped, one given twice
// yields its entity twice.
std::vector<ProjectEntity> withIds(const QStringList& ids, const std::vector<ProjectEntity>& catalog);

} // namespace ProjectCatalog

} // namespace tavrin
