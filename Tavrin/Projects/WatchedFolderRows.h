#pragma once

// What the Watched Folders pane shows, apart from its widgets: one row per watched folder with
// the number of discovered projects it holds, the notes vault's lines, and the one change the
// pane makes to a folder itself (the clean-up adviser's permission).

#include "Tavrin/Config/WatchFolder.h"
#include "Tavrin/MainWindow/SettingsSection.h"
#include "Tavrin/Store/FolderCache.h"

#include <QDir>
#include <QHash>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct WibbeltConfig;

namespace watchedFolders {

// The section's row and heading; its line abbreviates paths inside `home` to "~".
SettingsSection section(const QString& home = QDir::homePath());
// That line: "No folder yet", or the first two paths and how many more there are.
QString summary(const std::vector<WatchFolder>& watched, const QString& home);

// How many of the projects lie inside each folder: a project counts once, for the first folder
// in stored order (switched on or off) whose path it continues after a "/"; a project that is
// the folder itself does not count. Folders without a project have no entry.
QHash<QUuid, qint64> projectCounts(const std::vector<WatchFolder>& folders, const std::vector<FolderCache>& projects);

struct FolderRow {
    QUuid id;
    QString name; // the folder's last path component, the path itself for the root
    QString path;
    bool enabled = true;
    QString symbol;
    // "3 projects discovered"; absent while the folder holds none.
    std::optional<QString> countLine;
    bool advisorAllowed = true;

    bool operator==(const FolderRow&) const = default;
};

// The rows in stored order.
std::vector<FolderRow> rows(const std::vector<WatchFolder>& folders, const std::vector<FolderCache>& projects);

// The adviser may send a folder's rules and paths to the AI unless the folder forbids it.
bool advisorAllowed(const WatchFolder& folder);
// Allowing clears the folder's flag, forbidding stores true; an unknown id changes nothing.
void setAdvisor(WibbeltConfig& config, const QUuid& folder, bool allowed);

// The vault folder in use: the chosen one when it is set and not empty. This desktop has no
// default vault to fall back on.
std::optional<QString> vaultRoot(const WibbeltConfig& config);
// The path of the vault in use, or the line that asks for one.
QString vaultPathLine(const std::optional<QString>& root);
// What the write switch allows, for its state.
QString vaultWriteNote(bool writeEnabled);
// "Last " and the summary of the last write-back, shown only while writing is on.
std::optional<QString> lastWriteBack(bool writeEnabled, const std::optional<QString>& summary);
// Whether the pane offers to forget the chosen vault folder.
bool offersVaultReset(const WibbeltConfig& config);

// The phone block: where the phone exchange, which carries the phone's callouts and orders, is set up.
QString phoneExchangeNote();

} // namespace watchedFolders

} // namespace tavrin
