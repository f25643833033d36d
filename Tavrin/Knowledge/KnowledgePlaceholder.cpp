/*
 * Chooses between the two empty-page texts by whether some row carries a readable capability
 * stamp. It does not look at the capabilities themselves, so the caller must ask only when there
 * are none to show.
 */
#include "Tavrin/Knowledge/KnowledgePlaceholder.h"

#include "Tavrin/Store/FolderCache.h"
#include "common/Dates.h"
#include "common/Formatters.h"

namespace tavrin {

namespace {

// Compares the stamps as points in time, not as text. A stamp that does not parse is passed over,
// so rows with no other stamp read as never scanned.
std::optional<QDateTime> newestCapabilityStamp(const std::vector<FolderCache>& rows)
{
    std::optional<QDateTime> newest;
    for (const FolderCache& row : rows) {
        const std::optional<ScanStamp> stamp = row.scanStamp(ScanTier::Capability);
        if (!stamp)
            continue;
        const std::optional<QDateTime> at = dates::parseIso8601(stamp->at);
        if (at && (!newest || *at > *newest))
            newest = at;
    }
    return newest;
}

} // namespace

KnowledgePlaceholder KnowledgePlaceholder::of(const std::vector<FolderCache>& rows, const QDateTime& now)
{
    const std::optional<QDateTime> lastScan = newestCapabilityStamp(rows);
    if (!lastScan)
        return {QStringLiteral("No Portfolio Knowledge Yet"),
                QStringLiteral("Tavrin doesn’t know yet what your projects can do.\nStart a knowledge scan — then you "
                               "find Fastlane, logging, Expo and more here, across all projects."),
                std::nullopt};
    // The time is told relative to `now`, which the caller passes in, so the same rows and `now`
    // give the same stamp choice.
    return {QStringLiteral("No Capabilities Found"),
            QStringLiteral("The last scan found no capabilities (%1).\nScan Knowledge looks again at the projects that "
                           "changed; Rescan Everything (Force) in its menu asks about every project.")
                .arg(formatters::relativeNamed(*lastScan, now)),
            lastScan};
}

} // namespace tavrin
