/*
 * Works on one Trash folder: measures it, moves items in, finds an entry by its original path,
 * puts it back and empties it. An entry in files/ and its ".trashinfo" in info/ belong together by
 * name, and entryFor and putBack rely on that pairing. Both ways in refuse an item that lies on
 * another mount than the home Trash. Failures come back as a Result with words for the user,
 * except where an empty optional says it all.
 */
#include "Tavrin/DevSpace/TrashFolder.h"

#include "Tavrin/DevSpace/DevSpaceLog.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "common/BoundedRead.h"
#include "common/RemovalWalker.h"
#include "common/TrashInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace tavrin {
namespace {

// The bytes of what went that links outside the folder keep on the disk.
qint64 removeEntriesOf(const QString& folder, std::stop_token stop)
{
    // Entries are deleted where they lie: a link in the Trash goes as a link, a mount inside stays.
    const RemovalWalker::Report report = RemovalWalker::emptyFolder(folder, stop);
    // Entries left behind are only logged here; the caller notices them by measuring again.
    if (!report.skipped.empty())
        qCWarning(lcDevSpace).noquote() << QStringLiteral("Trash: left in ") + folder + QStringLiteral(": ")
                + report.summary();
    return report.keptByOtherLinks;
}

// The original path an info file records; empty when it records none.
QString originalOf(const QString& infoFile)
{
    return TrashInfo::originalPath(files::readAll(infoFile, files::cap::settings).value_or(QByteArray()));
}

} // namespace

// XDG_DATA_HOME decides when it is set; `home` only serves the default.
TrashFolder TrashFolder::forHome(const QString& home)
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    return TrashFolder(dataHome + QStringLiteral("/Trash"));
}

// Compares the paths with links resolved, so a link that leads out of `root` does not count as
// inside. A path that does not exist resolves to an empty string and gives false. `root` itself
// counts as inside, which moveIn has to rule out separately. The added slash keeps "/a/Trash2"
// from passing as part of "/a/Trash".
bool TrashFolder::liesInside(const QString& path, const QString& root)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QString resolvedRoot = QFileInfo(root).canonicalFilePath();
    if (resolved.isEmpty() || resolvedRoot.isEmpty())
        return false;
    return resolved == resolvedRoot || resolved.startsWith(resolvedRoot + u'/');
}

qint64 TrashFolder::bytes(std::stop_token stop) const
{
    struct stat folder {};
    // lstat does not follow links: a files/ that is itself a link counts as no folder and gives 0.
    if (::lstat(QFile::encodeName(filesFolder()).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return 0;
    const QHash<QString, qint64> sizes = DiskUsage::sizes({filesFolder()}, std::move(stop));
    // The entries' sizes, without the blocks of files/ itself.
    return std::max<qint64>(0, sizes.value(filesFolder(), 0) - qint64(folder.st_blocks) * 512);
}

Result<QString> TrashFolder::moveToTrash(const QString& path, const QString& cameFrom)
{
    // Logs the reason and returns the same words, so log and caller agree.
    const auto refused = [&path](const QString& why) {
        qCCritical(lcDevSpace).noquote() << QStringLiteral("Disk map: ") + path
                + QStringLiteral(" not moved to the Trash: ") + why;
        return Result<QString>::failure(why);
    };
    // The second test admits a link whose target is gone, for which exists() is false.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return refused(QStringLiteral("no such file or folder"));
    if (!TrashInfo::onTrashMount(path, MountTable::current(), TrashInfo::homeTrash()))
        return refused(QStringLiteral("it lies on another file system than the Trash"));
    QFile file(path);
    if (const Result<void> moved = TrashInfo::moveToTrash(file, cameFrom); !moved)
        return refused(moved.error());
    return Result<QString>::success(file.fileName());
}

Result<QString> TrashFolder::moveIn(const QString& path, const QString& within) const
{
    // Checked at the time of the move, since the item may have changed since it was listed.
    // `within` itself is refused; only what lies below it may go.
    if (!liesInside(path, within) || QFileInfo(path).canonicalFilePath() == QFileInfo(within).canonicalFilePath())
        return Result<QString>::failure(QStringLiteral("%1 no longer lies inside %2").arg(path, within));
    // The resolved path is moved, the one the check above looked at. Where `path` is a link, that
    // is its target.
    QFile file(QFileInfo(path).canonicalFilePath());
    if (!TrashInfo::onTrashMount(file.fileName(), MountTable::current(), TrashInfo::homeTrash()))
        return Result<QString>::failure(
            QStringLiteral("%1 lies on another file system than the Trash and is not moved").arg(path));
    if (const Result<void> moved = TrashInfo::moveToTrash(file); !moved)
        return Result<QString>::failure(
            QStringLiteral("%1 could not be moved to the Trash: %2").arg(path, moved.error()));
    return Result<QString>::success(file.fileName());
}

std::optional<QString> TrashFolder::entryFor(const QString& original) const
{
    // Sorted by time, newest first: when the same path was trashed more than once, the latest
    // entry is found.
    const QFileInfoList infos =
        QDir(infoFolder()).entryInfoList({QStringLiteral("*.trashinfo")}, QDir::Files, QDir::Time);
    for (const QFileInfo& info : infos) {
        if (originalOf(info.absoluteFilePath()) != original)
            continue;
        // completeBaseName cuts only the last suffix: "notes.txt.trashinfo" gives "notes.txt", the
        // entry's name in files/. An info file whose entry is gone is passed over and the search
        // goes on.
        const QString entry = filesFolder() + u'/' + info.completeBaseName();
        if (QFileInfo(entry).exists() || QFileInfo(entry).isSymLink())
            return entry;
    }
    return std::nullopt;
}

Result<QString> TrashFolder::putBack(const QString& trashed) const
{
    if (!liesInside(trashed, filesFolder()))
        return Result<QString>::failure(QStringLiteral("%1 is not in the Trash").arg(trashed));
    const QString name = QFileInfo(trashed).fileName();
    const QString infoFile = infoFolder() + u'/' + name + QStringLiteral(".trashinfo");
    const QString original = originalOf(infoFile);
    // Only an absolute path is accepted, because a relative one would be resolved against the
    // program's working folder.
    if (original.isEmpty() || !original.startsWith(u'/'))
        return Result<QString>::failure(QStringLiteral("The Trash does not say where %1 came from").arg(name));
    if (QFileInfo::exists(original))
        return Result<QString>::failure(QStringLiteral("Something else stands at %1 now").arg(original));
    // The folder the item came from may be gone by now, and rename does not create it.
    QDir().mkpath(QFileInfo(original).absolutePath());
    if (!QDir().rename(trashed, original))
        return Result<QString>::failure(QStringLiteral("%1 could not be put back").arg(original));
    // Removed last: if the rename fails, the record of the original path is still there for
    // another try.
    QFile::remove(infoFile);
    return Result<QString>::success(original);
}

std::optional<TrashFolder::Emptied> TrashFolder::empty(std::stop_token stop) const
{
    const QDir files(filesFolder());
    if (!files.exists() || !files.isReadable())
        return std::nullopt;
    const qint64 before = bytes(stop);
    // A file also linked outside the Trash counted in its size but frees nothing.
    const qint64 kept = removeEntriesOf(filesFolder(), stop);
    // The return value is not needed, since bytes() measures files/ alone.
    removeEntriesOf(infoFolder(), stop);
    const qint64 after = bytes(stop);
    // With 900 bytes before, 0 after and 300 kept by links elsewhere, 600 were freed. Items that
    // arrive in the Trash meanwhile could push the difference below zero, hence the limit.
    return Emptied{std::max<qint64>(0, before - after - kept), after};
}

} // namespace tavrin
