/*
 * Moves items into the user's Trash, measures it and empties it. The measuring covers the "files"
 * folder alone, and emptying measures before and after to learn what was freed. Failures are
 * logged, and one item that cannot be deleted does not stop the others.
 */
#include "Tavrin/DevSpace/Trash.h"

#include "Tavrin/DevSpace/DevSpaceLog.h"
#include "Tavrin/DevSpace/DiskUsage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavrin::Trash {

namespace {

bool removeEntry(const QString& path)
{
    const QFileInfo info(path);
    // A link to a folder must go as a link: removeRecursively would delete what lies in the folder
    // it points to.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

std::optional<QString> moveToTrash(const QString& path)
{
    QFile file(path);
    QString trashed;
    // exists() follows links and is false for one whose target is gone; the second test lets such
    // a link be moved too.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) {
        qCCritical(lcDevSpace).noquote() << QStringLiteral("Disk map: ") + path
                + QStringLiteral(" not moved to the Trash: no such file or folder");
        return std::nullopt;
    }
    if (!file.moveToTrash()) {
        qCCritical(lcDevSpace).noquote() << QStringLiteral("Disk map: ") + path
                + QStringLiteral(" not moved to the Trash: ") + file.errorString();
        return std::nullopt;
    }
    // After a successful move QFile carries the new path, which may differ from the old name when
    // that was already taken in the Trash.
    trashed = file.fileName();
    return trashed;
}

qint64 trashBytes(std::stop_token stop)
{
    const QString files = folder() + QStringLiteral("/files");
    if (!QFileInfo(files).isDir())
        return 0;
    return DiskUsage::sizes({files}, stop).value(files, 0);
}

std::optional<qint64> emptyTrash(std::stop_token stop)
{
    const QString files = folder() + QStringLiteral("/files");
    const QDir listing(files);
    if (!listing.exists() || !listing.isReadable())
        return std::nullopt;
    const QStringList names = listing.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const qint64 before = trashBytes(stop);
    for (const QString& name : names) {
        if (!removeEntry(files + u'/' + name)) {
            qCCritical(lcDevSpace).noquote() << QStringLiteral("Disk map: ") + name
                    + QStringLiteral(" not removed from the Trash: it or part of it could not be deleted");
            // Skips the removal of the ".trashinfo", so an item that stays keeps the record of
            // where it came from.
            continue;
        }
        QFile::remove(folder() + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
    }
    return before - trashBytes(stop);
}

} // namespace tavrin::Trash
