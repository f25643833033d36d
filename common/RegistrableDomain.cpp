/*
 * Splits the host at its dots and rejoins the trailing labels: "a.b.co.uk" gives "b.co.uk",
 * "a.b.com" gives "b.com".
 */
#include "common/RegistrableDomain.h"

#include <QStringList>

namespace tavrin {

QString registrableDomain(const QString& host)
{
    static const QStringList twoLevelSuffixes{
        QStringLiteral("co.uk"), QStringLiteral("org.uk"), QStringLiteral("com.au"), QStringLiteral("co.at"),
        QStringLiteral("or.at"), QStringLiteral("co.nz"),  QStringLiteral("com.br"), QStringLiteral("co.jp")};
    const QStringList parts = host.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return host;
    const QString lastTwo = parts.mid(parts.size() - 2).join(QLatin1Char('.'));
    if (twoLevelSuffixes.contains(lastTwo))
        return parts.mid(parts.size() - 3).join(QLatin1Char('.'));
    return lastTwo;
}

} // namespace tavrin
