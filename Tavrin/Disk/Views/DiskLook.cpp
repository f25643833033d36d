/*
 * Picks colours through two plain switches that keep no state. Areas get fixed RGB values whatever
 * the desktop's appearance, while levels take theirs from the design kit.
 */
#include "Tavrin/Disk/Views/DiskLook.h"

#include "Tavrin/DesignKit/Color.h"

namespace tavrin::diskLook {

QColor areaColor(DiskArea area)
{
    // The desktop's named colours in their light-appearance values.
    const QColor grey(142, 142, 147);
    switch (area) {
    case DiskArea::unsichtbar: {
        // Three areas share the base grey and differ only in opacity: 0.55 here, full for system,
        // 0.8 for sonstiges. A change to the base changes all three.
        QColor translucent = grey;
        translucent.setAlphaF(0.55F);
        return translucent;
    }
    case DiskArea::projekte:
        return QColor(0, 122, 255);
    case DiskArea::werkzeuge:
        return QColor(88, 86, 214);
    case DiskArea::agenten:
        return QColor(175, 82, 222);
    case DiskArea::modelle:
        return QColor(255, 45, 85);
    case DiskArea::geschuetzt:
        return QColor(48, 176, 199);
    case DiskArea::system:
        return grey;
    case DiskArea::programme:
        return QColor(50, 173, 230);
    case DiskArea::sonstiges: {
        QColor translucent = grey;
        translucent.setAlphaF(0.8F);
        return translucent;
    }
    }
    // Reached only by a value that matches no case.
    return grey;
}

QColor levelColor(DiskLevel level)
{
    switch (level) {
    case DiskLevel::ok:
        return Color::systemGreen();
    case DiskLevel::knapp:
        return Color::systemOrange();
    case DiskLevel::kritisch:
        return Color::systemRed();
    }
    return Color::systemGray();
}

} // namespace tavrin::diskLook
