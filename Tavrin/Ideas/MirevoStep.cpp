/*
 * Writes a step as one short text, with its status line quoted and escaped so that the closing
 * quote stays unambiguous.
 */
#include "Tavrin/Ideas/MirevoStep.h"

namespace tavrin {

namespace {

QString quoted(QString text)
{
    // Backslashes go first; the other way round, those added before quotes would be doubled. So
    // a"b becomes a\"b.
    text.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + text + u'"';
}

} // namespace

QString MirevoStep::described() const
{
    switch (kind) {
    case Kind::working:
        return QStringLiteral("working(") + quoted(line) + u')';
    case Kind::failed:
        return QStringLiteral("failed(") + quoted(line) + u')';
    case Kind::none:
        return QStringLiteral("none(") + quoted(line) + u')';
    case Kind::ready:
        break;
    }
    return QStringLiteral("ready");
}

} // namespace tavrin
