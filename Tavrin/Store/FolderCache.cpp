/*
 * Builds the store's row for a project from its record and derives the values shown for it. read()
 * fetches the bytes and hands them through decodeRecord() to of(), so a row read from disk and one
 * made from a record at hand are put together the same way. The derived values are computed from
 * that record at each call: scores fall back from the record to its report, and retireSuggested()
 * and scanStamp() build on the score and the tier.
 */
#include "Tavrin/Store/FolderCache.h"

#include "Tavrin/Config/WatchFolder.h"
#include "Tavrin/Store/WatchFolderMatch.h"
#include "common/AtomicFile.h"
#include "common/Json.h"
#include "portfolio-library/WibbeltFile.h"

namespace tavrin {

namespace {

// A score value: the record's own, else the one of its report.
std::optional<qint64> scoreValue(const std::optional<WibbeltData>& data, std::optional<qint64> WibbeltScore::*field)
{
    if (!data)
        return std::nullopt;
    // Presence decides, not size: an own score of 0 wins over a report's 70, and a missing one
    // yields the report's 70.
    if (const auto& own = data->scoring.*field)
        return own;
    if (data->report)
        return (*data->report).*field;
    return std::nullopt;
}

template <typename T>
bool nonEmpty(const std::optional<std::vector<T>>& list)
{
    return list && !list->empty();
}

} // namespace

FolderCache FolderCache::read(const ProjectScanner::DiscoveredProject& project, const std::vector<WatchFolder>& folders)
{
    const auto bytes = files::readAll(ProjectScanner::recordPath(project.path), ProjectScanner::recordCap,
                                      files::Links::refuse);
    return of(project, folders, bytes ? decodeRecord(*bytes) : std::nullopt);
}

FolderCache FolderCache::of(const ProjectScanner::DiscoveredProject& project, const std::vector<WatchFolder>& folders,
                            std::optional<WibbeltData> data)
{
    return {project.id, project.name, project.path, std::move(data),
            watchFolderMatch::isEnabled(folders, project.path)};
}

std::optional<WibbeltData> FolderCache::decodeRecord(const QByteArray& bytes)
{
    // A DecodeError from these calls ends as an absent record; other exceptions pass on to the
    // caller.
    try {
        json::requireParts(bytes, WibbeltFile::recordParts);
        return WibbeltData::fromJson(json::parseValue(bytes));
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

std::optional<qint64> FolderCache::gemScore() const
{
    return scoreValue(data, &WibbeltScore::overallGemScore);
}

std::optional<qint64> FolderCache::impact() const
{
    return scoreValue(data, &WibbeltScore::impact);
}

std::optional<qint64> FolderCache::progress() const
{
    return scoreValue(data, &WibbeltScore::progress);
}

std::optional<qint64> FolderCache::effortToComplete() const
{
    return scoreValue(data, &WibbeltScore::effortToComplete);
}

QString FolderCache::gemIcon() const
{
    // No score becomes -1 and ends at the folder; the bounds are inclusive, so 80 gives sparkles
    // and 79 a filled star.
    const qint64 gem = gemScore().value_or(-1);
    if (gem >= 80)
        return QStringLiteral("sparkles");
    if (gem >= 60)
        return QStringLiteral("star.fill");
    if (gem >= 40)
        return QStringLiteral("star");
    return QStringLiteral("folder");
}

Tier FolderCache::tier() const
{
    if (!data)
        return Tier::Discovered;
    // A report alone does not make the tier deep: at least one of these three lists must hold an
    // entry.
    if (const auto& report = data->report;
        report && (nonEmpty(report->threads) || nonEmpty(report->architecture) || nonEmpty(report->roadmap)))
        return Tier::Deep;
    if (data->scoring.overallGemScore || (data->report && data->report->overallGemScore))
        return Tier::Triaged;
    return Tier::Discovered;
}

bool FolderCache::retireSuggested() const
{
    if (!data || data->retired.value_or(false) || data->frozen.value_or(false))
        return false;
    const auto gem = gemScore();
    // Both bounds are strict and both values must be known: a score of 29 with 121 stale days is
    // suggested, a score of 30 or 120 days is not.
    return gem && *gem < 30 && data->git.staleDays && *data->git.staleDays > 120;
}

std::optional<ScanStamp> FolderCache::scanStamp(ScanTier stage) const
{
    if (!data)
        return std::nullopt;
    std::optional<ScanStamp> stamp;
    if (data->scan)
        stamp = stampOf(*data->scan, stage);
    // Taken before the fallback below fills the stamp, because the capability case treats the
    // stage's own stamp differently from a legacy scan time.
    const bool ownStamp = stamp.has_value();
    // Records from before the per-stage stamps carry one scan time for every stage but demand.
    if (!stamp && stage != ScanTier::Demand && data->lastScanned)
        stamp = ScanStamp{*data->lastScanned, std::nullopt, std::nullopt};
    if (!stamp)
        return std::nullopt;

    bool resultPresent = false;
    switch (stage) {
    case ScanTier::Git:
        resultPresent = data->git.isRepo;
        break;
    case ScanTier::Fast:
        resultPresent = gemScore().has_value();
        break;
    case ScanTier::Deep:
        resultPresent = tier() == Tier::Deep;
        break;
    case ScanTier::Capability:
        // The scan stamps only once the AI answered, and an answer may name no capability (it
        // then leaves an empty list in a report). A report without any list lost it to a later
        // analysis; a legacy scan time needs capabilities.
        resultPresent = (data->report && nonEmpty(data->report->capabilities))
            || (ownStamp && (!data->report || data->report->capabilities));
        break;
    case ScanTier::Demand:
        resultPresent = data->report && data->report->demand.has_value();
        break;
    }
    // A stamp whose result is not in the record is withheld, so the stage looks unscanned to the
    // caller.
    return resultPresent ? stamp : std::nullopt;
}

} // namespace tavrin
