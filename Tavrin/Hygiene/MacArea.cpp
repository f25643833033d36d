/*
 * Gives each area a text key and a display title, and turns a key or a selection route back into
 * an area. raw and fromRaw are inverses for the areas listed in all, so a new area needs an entry
 * there and a case in both switches. Nothing here keeps changing state.
 */
#include "Tavrin/Hygiene/MacArea.h"

#include <QStringList>

namespace tavrin::macArea {

QString raw(MacArea area)
{
    switch (area) {
    case MacArea::load:
        return QStringLiteral("load");
    case MacArea::limits:
        return QStringLiteral("limits");
    case MacArea::storage:
        return QStringLiteral("storage");
    case MacArea::security:
        return QStringLiteral("security");
    case MacArea::machines:
        return QStringLiteral("machines");
    }
    // Reached only by a value outside the enumerators, which gives a null string.
    return {};
}

std::optional<MacArea> fromRaw(const QString& text)
{
    // Searching through raw keeps the spelling in one place. The match is case-sensitive: "load"
    // is found, "Load" is not.
    for (MacArea area : all)
        if (raw(area) == text)
            return area;
    return std::nullopt;
}

QString title(MacArea area)
{
    switch (area) {
    case MacArea::load:
        return QStringLiteral("Load");
    case MacArea::limits:
        return QStringLiteral("AI Limits");
    case MacArea::storage:
        return QStringLiteral("Storage");
    case MacArea::security:
        return QStringLiteral("Security");
    case MacArea::machines:
        return QStringLiteral("Other Machines");
    }
    return {};
}

std::optional<MacArea> owning(const std::optional<QString>& route)
{
    if (!route)
        return std::nullopt;
    const QString& key = *route;
    if (key.startsWith(u"mac:"))
        return MacArea::load;
    if (key.startsWith(u"claude:") || key.startsWith(u"codex:"))
        return MacArea::limits;
    static const QStringList storagePrefixes{QStringLiteral("vol:"),  QStringLiteral("disk:"), QStringLiteral("dev:"),
                                             QStringLiteral("left:"), QStringLiteral("tier:"), QStringLiteral("free:")};
    // "advice" must be the whole key, while a prefix need only start it: "disk:x" belongs to
    // storage, "advice:x" to no area.
    if (key == u"advice"
        || std::ranges::any_of(storagePrefixes, [&key](const QString& prefix) { return key.startsWith(prefix); }))
        return MacArea::storage;
    if (key.startsWith(u"sec:"))
        return MacArea::security;
    if (key.startsWith(u"fleet:"))
        return MacArea::machines;
    return std::nullopt;
}

} // namespace tavrin::macArea
