/*
 * Reads one key out of key=value text in a single pass that ends at the first usable value.
 */
#include "Tavrin/DevSpace/DeviceIni.h"

#include <QRegularExpression>

namespace tavrin::DeviceIni {

std::optional<QString> value(const QString& text, const QString& key)
{
    static const QRegularExpression ends(QStringLiteral("^[ /]+|[ /]+$"));
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || line.left(equals).trimmed() != key)
            continue;
        QString found = line.mid(equals + 1).trimmed();
        // The slash is noted before the trim strips it: path=/a/b/ gives /a/b, the same value
        // under another key a/b.
        const bool absolute = found.startsWith(u'/');
        found.remove(ends);
        if (!found.isEmpty())
            return absolute && key == QLatin1String("path") ? u'/' + found : found;
    }
    return std::nullopt;
}

} // namespace tavrin::DeviceIni
