/*
 * Turns a git summary into counts of unsaved work and the counts into texts. A stale or incomplete
 * scan gives no LocalWork, so a reader can tell unknown from nothing to save.
 */
#include "Tavrin/ReadModel/LocalWork.h"

#include "common/Dates.h"
#include "common/Text.h"

namespace tavrin::SteeringEngine {

namespace {

constexpr qint64 recentScanSeconds = 604800;

} // namespace

std::optional<QDateTime> plainIsoDate(const std::optional<QString>& text)
{
    if (!text || text->contains(u'.'))
        return std::nullopt;
    return dates::parseIso8601(*text);
}

std::optional<LocalWork> LocalWork::from(const GitSummary& git, const std::optional<QString>& scannedAt,
                                         const QDateTime& now)
{
    const auto scanned = plainIsoDate(scannedAt);
    // A stamp exactly 604800 seconds old still counts, one of 604801 does not; a future stamp
    // gives a negative age and passes.
    if (!scanned || scanned->secsTo(now) > recentScanSeconds)
        return std::nullopt;
    // A missing count is unknown, not zero, so one gap withholds the whole result.
    if (!git.uncommittedFilesCount || !git.unpushedCommits || !git.stashCount || !git.localSecretFiles)
        return std::nullopt;
    return LocalWork{*git.uncommittedFilesCount, *git.unpushedCommits, *git.stashCount, *git.localSecretFiles};
}

QStringList LocalWork::summary() const
{
    QStringList texts;
    // Zero counts are left out, so the list is empty when isEmpty() holds.
    if (unpushed >= 1)
        texts << text::counted(unpushed, QStringLiteral("unpushed commit"), QStringLiteral("unpushed commits"));
    if (uncommitted >= 1)
        texts << text::counted(uncommitted, QStringLiteral("changed file"), QStringLiteral("changed files"));
    if (stashes >= 1)
        texts << text::counted(stashes, QStringLiteral("stash"), QStringLiteral("stashes"));
    if (secretFiles >= 1)
        texts << text::counted(secretFiles, QStringLiteral("local secret or database file"),
                               QStringLiteral("local secret or database files"));
    return texts;
}

} // namespace tavrin::SteeringEngine
