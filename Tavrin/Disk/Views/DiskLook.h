#pragma once

// The colours the disk pages draw with: one per area, one per level of a volume.

#include "Tavrin/Disk/DiskArea.h"
#include "Tavrin/Disk/DiskVolume.h"

#include <QColor>

namespace tavrin::diskLook {

// The area's swatch and tile colour: the standard named colours, the two greys translucent.
QColor areaColor(DiskArea area);
// Green, orange, red.
QColor levelColor(DiskLevel level);

} // namespace tavrin::diskLook
