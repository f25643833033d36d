/*
 * Derives the pane's rows and lines from the configuration and the discovered projects, without
 * keeping state. rows takes its numbers from projectCounts and its permission from advisorAllowed,
 * and section reuses summary for its line. setAdvisor is the one function that writes, and it
 * changes the configuration passed to it.
 */
#include "Tavrin/Projects/WatchedFolderRows.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Store/WatchFolderMatch.h"
#include "common/AbbreviatedPath.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::watchedFolders {

SettingsSection section(const QString& home)
{
    // The lambda copies `home`, since it outlives this call and runs on whatever configuration it
    // is given.
    return {QStringLiteral("Überwachte Folder"), 20, QStringLiteral("Watched Folders"), QStringLiteral("folder"),
            [home](const WibbeltConfig& config) { return summary(config.watchedFolders, home); }};
}

QString summary(const std::vector<WatchFolder>& watched, const QString& home)
{
    if (watched.empty())
        return QStringLiteral("No folder yet");
    constexpr size_t shown = 2;
    QStringList paths;
    for (size_t i = 0; i < std::min(shown, watched.size()); ++i)
        paths << abbreviatedPath(watched[i].path, home);
    QString text = paths.join(QStringLiteral(" · "));
    // Five folders give the first two paths and then "+3"; exactly two give no remainder.
    if (watched.size() > shown)
        text += QStringLiteral(" · +") + QString::number(watched.size() - shown);
    return text;
}

QHash<QUuid, qint64> projectCounts(const std::vector<WatchFolder>& folders, const std::vector<FolderCache>& projects)
{
    QHash<QUuid, qint64> counts;
    for (const FolderCache& project : projects) {
        // With /w stored before /w/x, the project /w/x/p counts for /w; in the reverse order it
        // counts for /w/x. The project /w/x counts for /w either way, because a folder skips its
        // own path.
        const auto folder = std::find_if(folders.begin(), folders.end(), [&](const WatchFolder& candidate) {
            return candidate.path != project.path && watchFolderMatch::holds(candidate.path, project.path);
        });
        if (folder != folders.end())
            ++counts[folder->id];
    }
    return counts;
}

std::vector<FolderRow> rows(const std::vector<WatchFolder>& folders, const std::vector<FolderCache>& projects)
{
    // Counted once for the whole list, so the projects are not searched again for each row.
    const QHash<QUuid, qint64> counts = projectCounts(folders, projects);
    std::vector<FolderRow> out;
    out.reserve(folders.size());
    for (const WatchFolder& folder : folders) {
        FolderRow row;
        row.id = folder.id;
        row.name = watchFolderMatch::folderName(folder.path);
        if (row.name.isEmpty())
            row.name = folder.path;
        row.path = folder.path;
        row.enabled = folder.enabled;
        row.symbol = folder.enabled ? QStringLiteral("folder.fill") : QStringLiteral("folder.slash");
        // A folder without an entry reads as 0 and gets no line.
        if (const qint64 count = counts.value(folder.id); count > 0)
            row.countLine = QString::number(count) + QStringLiteral(" projects discovered");
        row.advisorAllowed = advisorAllowed(folder);
        out.push_back(std::move(row));
    }
    return out;
}

bool advisorAllowed(const WatchFolder& folder)
{
    // An absent flag and a stored false both allow; a stored true is what forbids.
    return !folder.advisorOff.value_or(false);
}

void setAdvisor(WibbeltConfig& config, const QUuid& folder, bool allowed)
{
    for (WatchFolder& watched : config.watchedFolders) {
        if (watched.id != folder)
            continue;
        watched.advisorOff = allowed ? std::nullopt : std::optional<bool>(true);
        return;
    }
}

std::optional<QString> vaultRoot(const WibbeltConfig& config)
{
    if (config.vaultPath && !config.vaultPath->isEmpty())
        return config.vaultPath;
    return std::nullopt;
}

QString vaultPathLine(const std::optional<QString>& root)
{
    return root ? *root : QStringLiteral("No vault found — choose its folder.");
}

QString vaultWriteNote(bool writeEnabled)
{
    return writeEnabled ? QStringLiteral("Only inside the “Stand aus Brummholt” block (between the markers) and as new "
                                         "notes in 00 Eingang — everything else stays untouched.")
                        : QStringLiteral("Tavrin only reads the vault: the project note and linked notes on every "
                                         "project page.");
}

std::optional<QString> lastWriteBack(bool writeEnabled, const std::optional<QString>& summary)
{
    // Needs both the switch and a summary, so an old summary disappears when writing is turned
    // off.
    if (!writeEnabled || !summary)
        return std::nullopt;
    return QStringLiteral("Last ") + *summary;
}

bool offersVaultReset(const WibbeltConfig& config)
{
    // Asks only whether a path is stored: an empty one can be reset too, although vaultRoot treats
    // it as none.
    return config.vaultPath.has_value();
}

QString phoneExchangeNote()
{
    return QStringLiteral("Callouts and orders from the phone and the watch come through the phone exchange: "
                          "Settings → Phone holds its connection.");
}

} // namespace tavrin::watchedFolders
