#include "common/SpacedJson.h"

#include "common/Json.h"

namespace tavrin::json {

QByteArray prettySortedSpaced(const QJsonValue& value)
{
    const QByteArray pretty = prettySorted(value);
    QByteArray out;
    out.reserve(pretty.size() + pretty.size() / 8);
    bool inString = false;
    bool escaped = false;
    for (const char c : pretty) {
        if (!inString) {
            inString = c == '"';
            out.append(c == ':' ? QByteArrayView(" :") : QByteArrayView(&c, 1));
            continue;
        }
        const bool afterBackslash = escaped;
        escaped = !afterBackslash && c == '\\';
        inString = afterBackslash || c != '"';
        out.append(c == '/' && !afterBackslash ? QByteArrayView("\\/") : QByteArrayView(&c, 1));
    }
    return out;
}

} // namespace tavrin::json
