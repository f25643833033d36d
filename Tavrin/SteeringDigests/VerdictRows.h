#pragma once

// Which steering rows the main window's verdict lists and its list of all projects show, and in
// which order. Pure: the time, the search text and the search documents come in as arguments.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/MainList.h"
#include "Tavrin/Store/ProjectSearch.h"

#include <QDateTime>
#include <QHash>

#include <vector>

namespace tavrin::VerdictRows {

using Rows = std::vector<SteeringItem>;

// Continue, park, stop (with merge) and undecided lists; any other list is empty. `now` is
// read once for the whole sort.
Rows verdictRows(const Rows& rows, MainList list, const QDateTime& now);
// Whether the row is on that list, and how many rows are: the list's size without building it.
bool belongs(const SteeringItem& row, MainList list, const QDateTime& now);
qsizetype verdictCount(const Rows& rows, MainList list, const QDateTime& now);

// Every row passing the search (trimmed; empty keeps all), in name order.
Rows allProjectRows(const Rows& rows, const QString& search, const QHash<QString, ProjectSearch::Doc>& docs);

// Ascending by name, locale-aware and ignoring case; stable.
void sortByName(Rows& rows);

} // namespace tavrin::VerdictRows
