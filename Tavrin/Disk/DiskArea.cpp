/*
 * Turns areas into their raw texts and back, and into the titles the user reads. toString holds
 * the raw texts alone, and fromString searches through it, so the two directions cannot disagree.
 */
#include "Tavrin/Disk/DiskArea.h"

namespace tavrin::diskArea {

QString toString(DiskArea area)
{
    // Without a default label a compiler can warn about an area left out. Changing a text here
    // makes fromString reject the old one where it is already stored.
    switch (area) {
    case DiskArea::unsichtbar:
        return QStringLiteral("unsichtbar");
    case DiskArea::projekte:
        return QStringLiteral("projekte");
    case DiskArea::werkzeuge:
        return QStringLiteral("werkzeuge");
    case DiskArea::agenten:
        return QStringLiteral("agenten");
    case DiskArea::modelle:
        return QStringLiteral("modelle");
    case DiskArea::geschuetzt:
        return QStringLiteral("geschuetzt");
    case DiskArea::system:
        return QStringLiteral("system");
    case DiskArea::programme:
        return QStringLiteral("programme");
    case DiskArea::sonstiges:
        return QStringLiteral("sonstiges");
    }
    return {};
}

std::optional<DiskArea> fromString(const QString& text)
{
    // An area missing from the array would not be found here even if toString knows it. The
    // comparison is case-sensitive: "projekte" is an area, "Projekte" is not.
    for (const DiskArea area : all)
        if (toString(area) == text)
            return area;
    return std::nullopt;
}

QString title(DiskArea area, bool fullAccess)
{
    switch (area) {
    case DiskArea::unsichtbar:
        return fullAccess ? QStringLiteral("Unassigned") : QStringLiteral("Hidden");
    case DiskArea::projekte:
        return QStringLiteral("Projects");
    case DiskArea::werkzeuge:
        return QStringLiteral("Developer Tools");
    case DiskArea::agenten:
        return QStringLiteral("AI Agent Data");
    case DiskArea::modelle:
        return QStringLiteral("AI Models");
    case DiskArea::geschuetzt:
        return QStringLiteral("Photos, Mail and Documents");
    case DiskArea::system:
        return QStringLiteral("System");
    case DiskArea::programme:
        return QStringLiteral("Apps");
    case DiskArea::sonstiges:
        return QStringLiteral("Other");
    }
    return {};
}

} // namespace tavrin::diskArea
