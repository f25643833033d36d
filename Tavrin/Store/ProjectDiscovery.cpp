/*
 * Turns watch folders into a flat list of projects, and words a status line about folders that
 * could not be searched. discover() takes ids from the list passed as `previous`, matched by path,
 * so ids last only if the earlier result is handed back on the next run. folderProblems() walks
 * the disk on its own and shares no state with discover(), while shouldScan() decides from the
 * config and the given time alone.
 */
#include "Tavrin/Store/ProjectDiscovery.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Store/StoreLog.h"
#include "common/HiddenCharacters.h"
#include "common/StatusText.h"
#include "portfolio-library/Portfolio.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace tavrin::projectDiscovery {

namespace {

QString lastComponent(const QString& path)
{
    QString trimmed = path;
    // QFileInfo gives an empty file name for a path ending in a slash, so "/home/a/" is first cut
    // to "/home/a" and yields "a". The size check keeps a lone "/" from being cut to nothing.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return hiddenCharacters::visible(QFileInfo(trimmed).fileName());
}

// A folder the program may not look into: whatever it holds is not listed.
bool closed(const QFileInfo& folder)
{
    // Listing a directory takes the read permission, reaching its entries the execute permission;
    // lacking either is enough.
    return !folder.isReadable() || !folder.isExecutable();
}

QFileInfoList folderEntries(const QString& folder)
{
    // Without QDir::Hidden, folders whose names start with a dot are not returned, so they never
    // enter the report.
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The folders below a watch folder that the search passes by unread, by their shown names, at
// the depths it searches (a repository itself, or one inside a group folder).
QStringList closedFolders(const QString& root)
{
    QStringList found;
    if (Portfolio::isRepo(root))
        return found;
    for (const QFileInfo& sub : folderEntries(root)) {
        if (closed(sub)) {
            found << hiddenCharacters::visible(sub.filePath());
            continue;
        }
        // A repository is listed as itself, so a closed folder inside it hides no project.
        if (Portfolio::isRepo(sub.filePath()))
            continue;
        for (const QFileInfo& inner : folderEntries(sub.filePath()))
            if (closed(inner))
                found << hiddenCharacters::visible(inner.filePath());
    }
    return found;
}

} // namespace

std::vector<DiscoveredProject> discover(const std::vector<WatchFolder>& folders,
                                        const std::vector<DiscoveredProject>& previous)
{
    QHash<QString, QUuid> knownIds;
    for (const DiscoveredProject& project : previous)
        if (!knownIds.contains(project.path))
            knownIds.insert(project.path, project.id);

    std::vector<DiscoveredProject> found;
    QSet<QString> listed;
    auto add = [&](const QUuid& id, const QString& path) {
        // The first find decides the id. With a repository at /w/a, the watch folders /w/a then /w
        // list it under the folder's id; in the other order it keeps its id from `previous` or
        // gets a new one.
        if (listed.contains(path))
            return;
        listed.insert(path);
        found.push_back({id, lastComponent(path), path});
    };
    for (const WatchFolder& folder : folders) {
        if (!folder.enabled || !QFileInfo::exists(folder.path))
            continue;
        if (Portfolio::isRepo(folder.path)) {
            add(folder.id, folder.path);
            continue;
        }
        // The new id is used only for a path that `previous` did not hold, so a repository that
        // was moved counts as a new project.
        for (const QString& path : Portfolio::repoPaths(folder.path))
            add(knownIds.value(path, QUuid::createUuid()), path);
    }
    return found;
}

std::optional<QString> folderProblems(const std::vector<WatchFolder>& folders)
{
    QStringList problems;
    QStringList unread;
    QStringList notUtf8;
    for (const WatchFolder& folder : folders) {
        if (!folder.enabled)
            continue;
        const QFileInfo found(folder.path);
        if (!found.exists())
            problems << folder.path + QStringLiteral(" does not exist");
        else if (!found.isDir())
            problems << folder.path + QStringLiteral(" is not a folder");
        else if (closed(found))
            problems << folder.path + QStringLiteral(" cannot be read");
        else {
            unread << closedFolders(folder.path);
            // Qt lists no name that is not UTF-8: such a folder is found, and named, only here.
            for (const QString& left : Portfolio::undecodableFolders(folder.path))
                notUtf8 << hiddenCharacters::visible(left);
        }
    }
    for (const QString& left : notUtf8)
        qCWarning(lcStore).noquote() << QStringLiteral("Folder %1 is left out: its name is not UTF-8").arg(left);
    QStringList lines;
    if (!problems.isEmpty())
        lines << statusText::failure(QStringLiteral("Watch folder ") + problems.join(QStringLiteral(" · "))
                                     + QStringLiteral(" — nothing found there"));
    if (!unread.isEmpty())
        lines << statusText::failure(QStringLiteral("No permission to read ") + unread.join(QStringLiteral(", "))
                                     + QStringLiteral(" — not listed"));
    if (!notUtf8.isEmpty())
        lines << statusText::failure(QStringLiteral("Folder name not UTF-8: ") + notUtf8.join(QStringLiteral(", "))
                                     + QStringLiteral(" — not listed"));
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(QStringLiteral(" · "));
}

bool shouldScan(const WibbeltConfig& config, const QDateTime& now)
{
    if (!config.isEnabled || config.watchedFolders.empty())
        return false;
    if (!config.lastScanDate)
        return true;
    // Whole hours, cut toward zero: a scan date in the future gives a negative count.
    const qint64 hours = config.lastScanDate->secsTo(now) / 3600;
    // With an interval of 24, 86399 seconds give 23 hours and no scan; 86400 give 24 and the scan
    // is due.
    return hours >= config.scanIntervalHours;
}

} // namespace tavrin::projectDiscovery
