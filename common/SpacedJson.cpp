#include "common/SpacedJson.h"

#include "common/Json.h"

namespace tavrin::json {

QByteArray prettySortedSpaced(const QJsonValue& value)
{
    const QByteArray pretty = prettySorted(value);
    // Each character becomes at most two; written through a pointer, as the file is large.
    QByteArray out(pretty.size() * 2, Qt::Uninitialized);
    char* write = out.data();
    bool inString = false;
    bool escaped = false;
    for (const char c : pretty) {
        if (!inString) {
            inString = c == '"';
            if (c == ':')
                *write++ = ' ';
            *write++ = c;
            continue;
        }
        const bool afterBackslash = escaped;
        escaped = !afterBackslash && c == '\\';
        inString = afterBackslash || c != '"';
        if (c == '/' && !afterBackslash)
            *write++ = '\\';
        *write++ = c;
    }
    out.truncate(write - out.constData());
    return out;
}

} // namespace tavrin::json
