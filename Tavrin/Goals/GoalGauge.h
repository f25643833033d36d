#pragma once

// What the panel's Goals gauge shows of the goals: the overdue ones counted, else the next open
// goal with its text cut to 24 characters, its status, the share of its time gone and whether it
// is three days or fewer away. Pure.

#include "Tavrin/Goals/Goal.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "common/LocalCalendar.h"

#include <QDateTime>

#include <vector>

namespace tavrin::goalGauge {

PanelGoal reading(const std::vector<Goal>& goals, const QDateTime& now, const LocalCalendar& calendar);

} // namespace tavrin::goalGauge
