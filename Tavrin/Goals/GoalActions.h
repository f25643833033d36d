#pragma once

// The quick actions every goal row, line and page offers, by caption: "Reached", "+14 Days"
// and "Change…". An open or overdue goal offers all three; rows and lines offer nothing for a
// reached goal, its page only "Change…".

#include "Tavrin/Goals/Goal.h"

#include <QStringList>

namespace tavrin {

class GoalStore;

namespace GoalActions {

QString reached();
QString extend(); // "+14 Days"
QString change();
inline constexpr int extensionDays = 14;

// The captions offered for the goal, in order.
QStringList offered(const Goal& goal);
// Runs the action with that caption on the goal; false for a caption it does not know.
bool run(GoalStore& store, const Goal& goal, const QString& action);

} // namespace GoalActions

} // namespace tavrin
