#pragma once

// The projects the goal editor offers to add: with an empty search the continued projects,
// else every project whose name holds the search text (at most 30). Never a frozen project nor
// one already chosen; by name, ties in the rows' order.

#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavrin::GoalProjectSearch {

inline constexpr qsizetype hitLimit = 30;

std::vector<SteeringItem> candidates(const std::vector<SteeringItem>& items, const QStringList& chosen,
                                     const QString& query, const QDateTime& now);
// The chosen path's project name, else the path's last component.
QString nameOf(const std::vector<SteeringItem>& items, const QString& path);

} // namespace tavrin::GoalProjectSearch
