/*
 * Builds the paths of mail's files, two from the shared location helpers and one derived from a
 * log path the caller passes in.
 */
#include "Tavrin/Mail/MailPaths.h"

#include "common/Locations.h"
#include "portfolio-library/MailHeaderCache.h"

#include <QFileInfo>

namespace tavrin::MailPaths {

QString defaultLogPath()
{
    return locations::supportFile(QStringLiteral("mail-sorted"), QStringLiteral(".jsonl"));
}

QString besideLog(const QString& logPath, const QString& extension)
{
    const QFileInfo log(logPath);
    // Only the last extension goes: "/a/mail.x.jsonl" with "actions.jsonl" gives
    // "/a/mail.x.actions.jsonl".
    return log.path() + QLatin1Char('/') + log.completeBaseName() + QLatin1Char('.') + extension;
}

QString headerCacheDir()
{
    return MailHeaderCache::directory(locations::bundleIdentifierOrUnbundled());
}

} // namespace tavrin::MailPaths
