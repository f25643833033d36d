/*
 * Reads the account entry of the real user id and moves on to the next source whenever one is
 * empty, as when the comment field is missing or starts with a comma.
 */
#include "common/AccountName.h"

#include <QByteArray>

#include <pwd.h>
#include <unistd.h>

namespace tavrin::accountName {

QString fromComment(const QString& comment)
{
    return comment.section(QLatin1Char(','), 0, 0).trimmed();
}

QString fullName()
{
    if (const passwd* entry = ::getpwuid(::getuid())) {
        const QString full = fromComment(QString::fromLocal8Bit(entry->pw_gecos ? entry->pw_gecos : ""));
        if (!full.isEmpty())
            return full;
        if (entry->pw_name && *entry->pw_name)
            return QString::fromLocal8Bit(entry->pw_name);
    }
    return QString::fromLocal8Bit(qgetenv("USER")).trimmed();
}

} // namespace tavrin::accountName
