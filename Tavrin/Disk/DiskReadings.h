#pragma once

// What the disk tells the machine's badge and gauges: the level of the fullest volume the disk
// watch measured, and the memory pressure.

#include "Tavrin/MainWindow/ListBadges.h"

namespace tavrin {

class DiskStore;

namespace diskReadings {

void addTo(listBadges::MachineReadings& readings, const DiskStore& disk);

} // namespace diskReadings

} // namespace tavrin
