/*
 * Hashes byte by byte, exclusive-or before multiplication; the unsigned cast avoids sign
 * extension, and the product wraps at 32 bits.
 */
#include "HarniskRunApp/ShortHash.h"

#include <cstdint>

namespace tavrin::runapp {

QString shortStableHash(const QString& text)
{
    std::uint32_t value = 0x811C9DC5u;
    for (const char byte : text.toUtf8()) {
        value ^= static_cast<std::uint8_t>(byte);
        value *= 0x01000193u;
    }
    return QString::number(value, 16).leftJustified(8, QLatin1Char('0'));
}

} // namespace tavrin::runapp
