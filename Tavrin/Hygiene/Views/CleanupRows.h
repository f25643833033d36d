#pragma once

// What the Left to Clear list and a project's clean-up page show of the clean-up list: one row
// per project ("clean:<path>"), the page's lines and one row per trace with what can be done
// about it. A path from a route counts only when it lies inside a watch folder, since
// notifications and automation can write routes. Pure, so tested as tables.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Lifecycle/CleanupList.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::CleanupRows {

inline const QString open = QStringLiteral("Open");
inline const QString copyCommand = QStringLiteral("Copy Command");
inline const QString removeDocker = QStringLiteral("Remove…");
inline const QString done = QStringLiteral("Done");
inline const QString notNeeded = QStringLiteral("Not Needed");

std::vector<ListRow> listRows(const CleanupList& list);
// "deleted Mar 5, 2026" or "not deleted yet", the open traces, "someone else’s repo".
QString subtitle(const CleanupEntry& entry);

bool insideWatchFolder(const QString& path, const QStringList& watchFolders);

struct Page {
    QString when;
    QString title;
    std::optional<QString> meta;
};
Page page(const CleanupEntry* entry, const QString& path, const QString& home);
// Rows keyed by each trace's id, with the actions it offers.
std::vector<ListRow> traceRows(const CleanupEntry& entry);

// What the user confirms before a trace's Docker leftovers go for good; none for a trace that
// names no container and no volume that may go.
struct DockerQuestion {
    QString message;
    QString detail;
};
std::optional<DockerQuestion> dockerQuestion(const CleanupEntry& entry, const CloudTrace& trace);

} // namespace tavrin::CleanupRows
