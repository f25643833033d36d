#pragma once

// The coding agents' old session logs (Claude Code's and Codex's transcripts older than 30 days)
// and the temporary folders the user left in the temporary folder: found, and checked again before
// removal.

#include "Tavrin/DevSpace/DiskOffer.h"
#include "Tavrin/DevSpace/ProcessFacts.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <stop_token>
#include <vector>

namespace tavrin::SessionLogOffers {

// An agent's session logs are offered once those older than `oldDays` days reach this size.
inline constexpr qint64 smallestLogs = 50'000'000;
inline constexpr int oldDays = 30;

// The temporary folder the agents' scratch folders and the user's leftovers lie in: $TMPDIR,
// else /tmp.
QString tempRoot();

struct OldLogs final {
    QStringList files;
    qint64 bytes = 0;
};
// The ".jsonl" files below `root` changed before `cutoff`; "memory" folders and the folders
// named in `skipping` are not entered.
OldLogs oldTranscripts(const QString& root, const QSet<QString>& skipping, const QDateTime& cutoff);
std::vector<DiskOffer> transcripts(const QSet<QString>& openSessions, const QString& home, const QDateTime& now);

// The user's folders directly in `root`; inside the agents' "claude-UID" folder, its owned
// grandchildren instead. Sorted.
QStringList tempFolderPaths(const QString& root, uint uid);
// The folder is the scratch folder of an open session (root/claude-UID/ENCODED-PROJECT/…).
bool scratchOfOpenSession(const QString& path, const QSet<QString>& openSessions, uint uid, const QString& root);
// Whether `folder` lies on a tmpfs, which a restart clears.
bool clearedOnRestart(const QString& folder);
// A temp folder offer's line; a restart is named only where it clears the folder.
QString tempFolderDetail(const QDateTime& changed, const QDateTime& now, bool clearedByRestart);
std::vector<DiskOffer> tempFolders(const std::vector<ProcessFacts::OpenFolder>& processes,
                                   const QSet<QString>& openSessions, const QDateTime& now, std::stop_token stop = {});

} // namespace tavrin::SessionLogOffers
