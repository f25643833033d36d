/*
 * Tests the write permissions a removal needs and, when one is missing, words the reason by the
 * item's owner.
 */
#include "Tavrin/DevSpace/RemovalRights.h"

#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace tavrin::RemovalRights {

namespace {

bool writable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

QString ownerOf(const QFileInfo& info)
{
    const uint id = info.ownerId();
    if (const passwd* entry = ::getpwuid(id))
        return QString::fromLocal8Bit(entry->pw_name);
    return QStringLiteral("user ") + QString::number(id);
}

} // namespace

std::optional<QString> refused(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links, so a link with a missing target needs the second test to count as
    // present.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    const bool folder = info.isDir() && !info.isSymLink();
    // Removing an entry changes its parent; a real folder must also be writable so that its
    // contents can go. A link needs only the parent.
    if (writable(info.absolutePath()) && (!folder || writable(path)))
        return std::nullopt;
    if (info.ownerId() != ::geteuid()) {
        const QString owner = ownerOf(info);
        return owner == QLatin1String("root")
            ? QStringLiteral("belongs to root, so only an administrator can remove it")
            : QStringLiteral("belongs to ") + owner
                + QStringLiteral(", so only they or an administrator can remove it");
    }
    return QStringLiteral("read-only, so it cannot be removed from here");
}

} // namespace tavrin::RemovalRights
