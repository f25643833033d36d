#pragma once

// The readings of the panel's "Projects" card: Continuing against the limit, the projects in
// Focus, the next goal and the callout inbox. Pure functions of their inputs.

#include "Tavrin/DesignKit/GaugeReading.h"
#include "Tavrin/ReadModel/PanelReading.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace tavrin::panelGauges {

// "3 of 7 · 2 in progress": red over the limit, else green; a limit below 1 counts as 1.
GaugeReading continuing(qsizetype active, qint64 limit, qsizetype inProgress);
// The names in Focus joined with ", " in gray; none when Focus is empty.
std::optional<GaugeReading> focus(const QStringList& names);
// "not saved" in red while the goals' last write failed, "2 overdue" in red, "none set" in gray,
// or the next goal's text and its status: orange when it is near, else green.
GaugeReading goal(const PanelGoal& goal);
// "empty", "1 callout", "4 callouts" in gray; "could not be read" in red when the callout
// database could not be read.
GaugeReading inbox(qsizetype callouts, bool unreadable = false);

} // namespace tavrin::panelGauges
