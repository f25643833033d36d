#pragma once

// The texts of the load page and its process rows: how old the measurement is, how full the
// memory or the processors are, what a group is, and whether the page offers to stop it. Plain
// functions, so tested as tables.

#include "Tavrin/Hygiene/LoadWatch.h"
#include "Tavrin/MainWindow/MacLevel.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::MacLoadTexts {

// "not measured yet", else "measured " and how long ago.
QString when(const std::optional<LoadWatch::Snapshot>& snapshot, const QDateTime& now);
// "63% used · ok" from the memory's share in use (absent when it can't be read).
std::optional<QString> memoryMeta(std::optional<double> inUse, MacLevel pressure);
// "40% of all cores busy · calm", in the gauge's word; absent without a snapshot.
std::optional<QString> cpuMeta(const std::optional<LoadWatch::Snapshot>& snapshot);
// What the processor figure counts, for the CPU page.
QString cpuCounts();
// What an empty list says: that the load notice is off; under a high CPU figure (`cpuShare`,
// given for the processor's list) that short-lived or ended processes made it; else nothing unusual.
QString emptyText(bool loadHintsEnabled, std::optional<double> cpuShare);
// The explanation, else the program it runs, else that it is unknown.
QString detail(const LoadWatch::Group& group);
// Only a group that is explained as safe to stop, that no session started and that has processes.
bool stoppable(const LoadWatch::Group& group);
// "Stop node?" or "Stop node ×3?".
QString stopTitle(const LoadWatch::Group& group);

} // namespace tavrin::MacLoadTexts
