#include "Tavrin/Analyses/DeepBatch.h"

#include "Tavrin/Records/Report/ReEntryReport.h"
#include "Tavrin/Store/FolderCache.h"
#include "common/StatusText.h"

#include <algorithm>

namespace tavrin::DeepBatch {

namespace {

template <typename T>
bool nonEmpty(const std::optional<std::vector<T>>& list)
{
    return list && !list->empty();
}

// The threshold starter's test of one cached row.
bool takes(const FolderCache& row, qint64 minGem)
{
    if (!row.data)
        return minGem < 1;
    if (row.data->retired.value_or(false))
        return false;
    if (row.data->report && hasDeepFields(*row.data->report))
        return false;
    const std::optional<qint64> gem = row.gemScore();
    return gem ? *gem >= minGem : minGem < 1;
}

std::vector<DiscoveredProject> inDiscoveryOrder(const std::vector<DiscoveredProject>& discovered,
                                                const QSet<QUuid>& ids)
{
    std::vector<DiscoveredProject> batch;
    std::copy_if(discovered.begin(), discovered.end(), std::back_inserter(batch),
                 [&ids](const DiscoveredProject& project) { return ids.contains(project.id); });
    return batch;
}

} // namespace

bool isEmptyReport(const ReEntryReport& report)
{
    return !report.overallGemScore && !report.vision && !report.roadmap && !report.architecture && !report.threads
        && !report.dimensions;
}

bool hasDeepFields(const ReEntryReport& report)
{
    return nonEmpty(report.roadmap) || nonEmpty(report.architecture) || nonEmpty(report.threads);
}

QStringList unmeasuredDimensions(const ReEntryReport& report)
{
    QStringList missing;
    for (const char16_t* key : {u"funktion", u"code", u"tests", u"doku", u"design", u"release"}) {
        const QString wanted = QString::fromUtf16(key);
        const bool rated = report.dimensions
            && std::ranges::any_of(*report.dimensions,
                                   [&wanted](const DimensionScore& dimension) { return dimension.key == wanted; });
        if (!rated)
            missing << wanted;
    }
    return missing;
}

QString unmeasuredText(const QString& projectName, const QStringList& unmeasured)
{
    if (unmeasured.size() == 6)
        return projectName
            + QStringLiteral(": the deep analysis measured none of the six maturity dimensions, so no mission can be "
                             "planned — run it again");
    return projectName + QStringLiteral(": the deep analysis left out maturity dimensions (")
        + unmeasured.join(QStringLiteral(", ")) + QStringLiteral(") — run it again");
}

std::vector<DiscoveredProject> selected(const std::vector<DiscoveredProject>& discovered, const QSet<QUuid>& ids)
{
    return inDiscoveryOrder(discovered, ids);
}

std::vector<DiscoveredProject> aboveThreshold(const std::vector<FolderCache>& rows,
                                              const std::vector<DiscoveredProject>& discovered, qint64 minGem)
{
    QSet<QUuid> kept;
    for (const FolderCache& row : rows)
        if (takes(row, minGem))
            kept.insert(row.id);
    return inDiscoveryOrder(discovered, kept);
}

QString startText(qsizetype total, qsizetype stale, bool force)
{
    if (stale == 0)
        return statusText::success(QStringLiteral("All %1 deep analyses up to date").arg(total));
    if (force || stale == total)
        return QStringLiteral("🔬 Deep analysis: %1 projects…").arg(stale);
    return QStringLiteral("🔬 %1/%2 up to date · %3 deep analyses…").arg(total - stale).arg(total).arg(stale);
}

QString endText(qsizetype total, qsizetype failed, qsizetype skipped)
{
    const QString running = skipped > 0 ? QStringLiteral(" · %1 already running").arg(skipped) : QString();
    if (failed == 0)
        return statusText::success(QStringLiteral("Deep analysis done: %1 projects").arg(total) + running);
    return statusText::failure(QStringLiteral("Deep analysis done, %1 of %2 failed").arg(failed).arg(total) + running);
}

} // namespace tavrin::DeepBatch
