#pragma once

// Which callouts each list shows: the Inbox, the resources, the archive, a project's and a
// PARA area's callouts, and the PARA projects overview. Each list is one pass over the
// callouts in their stored order (newest capture first). Pure.

#include "Tavrin/ReadModel/ParaProjects.h"
#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QSet>
#include <QUuid>

#include <functional>
#include <vector>

namespace tavrin::calloutLists {

// New or reviewed; used and archived callouts are closed.
bool isOpen(const Find& find);
// Open, placed nowhere, and a thought to act on: a type other than link, gedanke, merken and
// neu, or no type on a plain text.
bool inInbox(const Find& find);
// Open links and things to remember, wherever they are placed.
bool isResource(const Find& find);
// Counts on a project's open tally: open, and neither a link nor something to remember.
bool countsAsOpenWork(const Find& find);

std::vector<Find> inbox(const std::vector<Find>& finds);
std::vector<Find> resources(const std::vector<Find>& finds);
std::vector<Find> archived(const std::vector<Find>& finds);
// Any status and type.
std::vector<Find> forProject(const std::vector<Find>& finds, const QString& path);
// Placed in the area directly, or in a project the area holds (`areaProjectPaths`).
std::vector<Find> forArea(const std::vector<Find>& finds, const QUuid& area, const QSet<QString>& areaProjectPaths);

// The overview from the steering rows: `weiter` is the main window's list of projects to
// continue, as it comes.
ParaProjects paraProjectRows(const std::vector<Find>& finds, const std::vector<SteeringItem>& steering,
                             std::vector<SteeringItem> weiter, const QDateTime& now);
// How many rows that overview holds, without copying or sorting them: the rows `onWeiter` takes
// are its list of projects to continue.
qsizetype paraProjectCount(const std::vector<Find>& finds, const std::vector<SteeringItem>& steering,
                           const std::function<bool(const SteeringItem&)>& onWeiter, const QDateTime& now);

} // namespace tavrin::calloutLists
