/*
 * Converts between the text size levels, their stored names and their scale factors, and reads the
 * current factor from the application's defaults. Unknown names end as scale 1.0, so callers need
 * no error path.
 */
#include "Tavrin/DesignKit/TextSize.h"

#include "common/Defaults.h"

namespace tavrin::TextSize {

QString toString(BrummholtTextSize size)
{
    switch (size) {
    case BrummholtTextSize::standard:
        return QStringLiteral("standard");
    case BrummholtTextSize::large:
        return QStringLiteral("large");
    case BrummholtTextSize::extraLarge:
        return QStringLiteral("extraLarge");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("standard");
}

std::optional<BrummholtTextSize> fromString(const QString& text)
{
    // Compares against toString(), so both directions share one set of names; the match is exact,
    // and "Large" gives nullopt.
    for (const BrummholtTextSize size : all) {
        if (toString(size) == text)
            return size;
    }
    return std::nullopt;
}

double scale(BrummholtTextSize size)
{
    switch (size) {
    case BrummholtTextSize::standard:
        return 1.0;
    case BrummholtTextSize::large:
        return 1.15;
    case BrummholtTextSize::extraLarge:
        return 1.3;
    }
    return 1.0;
}

double scaleForSetting(const QString& stored)
{
    const auto size = fromString(stored);
    return size ? scale(*size) : 1.0;
}

QString settingKey()
{
    return QStringLiteral("interfaceTextSize");
}

double storedScale()
{
    return scaleForSetting(Defaults::standard().value(settingKey()).toString());
}

} // namespace tavrin::TextSize
