/*
 * Turns a git summary into counts of work that exists only on this machine, and those counts into
 * short phrases. LocalWork::from vouches for the numbers: it gives nothing unless the scan date is
 * readable and recent and the counts are known, so summary can treat a zero as a real zero.
 */
#include "Tavrin/Steering/LocalWork.h"

#include "common/Dates.h"

namespace tavrin::SteeringEngine {

namespace {

constexpr qint64 recentScanSeconds = 604800;

} // namespace

// Text with a dot is refused before parsing, so a time with fractional seconds such as
// "10:00:00.123" counts as no date.
std::optional<QDateTime> plainIsoDate(const std::optional<QString>& text)
{
    if (!text || text->contains(u'.'))
        return std::nullopt;
    return dates::parseIso8601(*text);
}

// The word brings its own leading space: 1 with " stash" and "es" gives "1 stash", 3 gives "3
// stashes".
QString counted(qint64 n, const QString& word, const QString& plural)
{
    return QString::number(n) + word + (n == 1 ? QString() : plural);
}

std::optional<LocalWork> LocalWork::from(const GitSummary& git, const std::optional<QString>& scannedAt,
                                         const QDateTime& now)
{
    const auto scanned = plainIsoDate(scannedAt);
    // A scan exactly 604800 seconds old still passes; one dated after now gives a negative
    // difference and passes too.
    if (!scanned || scanned->secsTo(now) > recentScanSeconds)
        return std::nullopt;
    if (!git.uncommittedFilesCount || !git.unpushedCommits || !git.stashCount || !git.localSecretFiles)
        return std::nullopt;
    return LocalWork{*git.uncommittedFilesCount, *git.unpushedCommits, *git.stashCount, *git.localSecretFiles};
}

QStringList LocalWork::summary() const
{
    QStringList texts;
    if (unpushed >= 1)
        texts << counted(unpushed, QStringLiteral(" unpushed commit"), QStringLiteral("s"));
    if (uncommitted >= 1)
        texts << counted(uncommitted, QStringLiteral(" changed file"), QStringLiteral("s"));
    if (stashes >= 1)
        texts << counted(stashes, QStringLiteral(" stash"), QStringLiteral("es"));
    if (secretFiles >= 1)
        texts << counted(secretFiles, QStringLiteral(" local secret or database file"), QStringLiteral("s"));
    return texts;
}

} // namespace tavrin::SteeringEngine
