#pragma once

// The status block of every project note in the vault: what it says of a project (its
// decision, open goal, last commit, open callouts and last hand-over), and the file work that
// rewrites a note only when more than the day changed, never within two minutes of the user's
// last change, and never over a change made while the block was being written.

#include "Tavrin/Callouts/StatusBlockJob.h"
#include "Tavrin/Callouts/VaultIndex.h"
#include "Tavrin/Callouts/VaultStand.h"
#include "Tavrin/Records/PortfolioDecision.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::VaultStatus {

// A note changed less than this long ago is left alone.
inline constexpr std::chrono::seconds quietTime{120};

// A project's open goal as the block shows it.
struct OpenGoal {
    QString text;
    QDateTime due;
};

// The day of `date` as the block writes it, in the local time zone: "Dec 15, 2026".
QString day(const QDateTime& date);
// "Stop (since Dec 1, 2026) — candidate for the archive", "Merge → App2", "Park".
QString decisionText(const PortfolioDecision& decision);
// The project's callouts that are open, neither links nor things to keep, and typed or text.
int openCallouts(const std::vector<Find>& finds, const QString& projectPath);
// The block's content for one project; `handover` stays empty (the file work reads it).
VaultWriter::Stand stand(const FolderCache& row, const std::optional<OpenGoal>& goal, const std::vector<Find>& finds,
                         const QDateTime& now);

// One job per enabled project that has a note in the vault, in row order.
std::vector<StatusBlockJob> jobs(const std::vector<FolderCache>& rows, const ObsidianVault::Index& index,
                                 const std::function<std::optional<OpenGoal>(const QString& path)>& goalFor,
                                 const std::vector<Find>& finds, const QDateTime& now);

// The text without its "- Updated: " lines, for comparing two versions of a note.
QString withoutStandDate(const QString& text);

// Writes the blocks; the number of notes rewritten. Blocking. `beforeReplace` runs after a
// note's new text is made and before the note is checked again and replaced (tests edit the
// note there, as a user would).
int writeBlocks(const std::vector<StatusBlockJob>& jobs, const QDateTime& now, std::stop_token stop = {},
                const std::function<void(const StatusBlockJob&)>& beforeReplace = {});

} // namespace tavrin::VaultStatus
