#include "QuillonKit/QVNEnvironment.h"

namespace tavrin::quillon {

QString toString(QVNEnvironment environment)
{
    return environment == QVNEnvironment::local ? QStringLiteral("local") : QStringLiteral("prod");
}

std::optional<QVNEnvironment> environmentFromString(const QString& raw)
{
    if (raw == u"local")
        return QVNEnvironment::local;
    if (raw == u"prod")
        return QVNEnvironment::prod;
    return std::nullopt;
}

namespace {

bool isPrivate172(const QString& host)
{
    const QStringList pieces = host.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return false;
    bool ok = false;
    const int second = pieces.at(1).toInt(&ok, 10);
    return ok && second >= 16 && second <= 31;
}

} // namespace

QVNEnvironment deriveEnvironment(const QUrl& url)
{
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    if (host.isEmpty())
        return QVNEnvironment::prod;
    static const QStringList suffixes{QStringLiteral(".local"), QStringLiteral(".lan")};
    static const QStringList prefixes{QStringLiteral("127."), QStringLiteral("10."), QStringLiteral("192.168.")};
    if (host == u"localhost")
        return QVNEnvironment::local;
    for (const QString& suffix : suffixes)
        if (host.endsWith(suffix))
            return QVNEnvironment::local;
    for (const QString& prefix : prefixes)
        if (host.startsWith(prefix))
            return QVNEnvironment::local;
    if (host.startsWith(u"172.") && isPrivate172(host))
        return QVNEnvironment::local;
    return QVNEnvironment::prod;
}

} // namespace tavrin::quillon
