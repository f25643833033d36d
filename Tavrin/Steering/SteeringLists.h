#pragma once

// What the sidebar and the list column show of the steering lists (Continuing, Parked, Stopped,
// Undecided, All) besides their rows: the badge, the live subtitle and the row count, read from
// the steering rows, the limit of active projects and the search. Pure, so that they are tested
// as tables; Views/SteeringViews.cpp registers them with the main window.

#include "Tavrin/MainWindow/SidebarHint.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/MainList.h"
#include "Tavrin/Store/ProjectSearch.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tavrin {

namespace SteeringLists {

using Rows = std::vector<SteeringItem>;

// weiter, park, stopp, unentschieden and alle.
const std::array<MainList, 5>& lists();

// The verdict lists count their rows (Continuing is an alert over the limit of active
// projects), All counts every row; none at zero and for any other list.
std::optional<SidebarHint> badge(MainList list, const Rows& items, qint64 maxActiveProjects, const QDateTime& now);
// The same from the number of rows the list holds, where that is known.
std::optional<SidebarHint> countBadge(MainList list, qsizetype rows, qint64 maxActiveProjects);
// Continuing names the limit, All the search while there is one; absent where the catalogue's
// subtitle stands.
std::optional<QString> subtitle(MainList list, qint64 maxActiveProjects, const QString& search);
// The rows the list shows; −1 for any other list.
qsizetype rowCount(MainList list, const Rows& items, const QString& search,
                   const QHash<QString, ProjectSearch::Doc>& searchDocs, const QDateTime& now);

// What a project's label says of its steering row: nothing for Continue, "parked", "stopped",
// "marked to merge", or "no verdict yet" when no decision counts.
std::optional<QString> verdictLabel(const SteeringItem& item, const QDateTime& now);

} // namespace SteeringLists

} // namespace tavrin
