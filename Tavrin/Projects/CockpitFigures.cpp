/*
 * Turns plain records into finished display values: a width, bar colours, a title, card rows and a
 * word. Each function depends on its arguments alone and keeps no state, so they can be called in
 * any order. Where input is optional, the function that takes it settles what an absent value
 * reads as.
 */
#include "Tavrin/Projects/CockpitFigures.h"

#include "Tavrin/Records/Report/RadarGeometry.h"

#include <algorithm>

namespace tavrin::CockpitFigures {

double fillWidth(double track, qint64 value)
{
    // A track of 200 with value 45 gives 90; with -10 the product is -20 and the maximum lifts it
    // to 0.
    return std::max(0.0, track * static_cast<double>(value) / 100.0);
}

std::vector<RadarBar> radarBars(const std::vector<DimensionScore>& dimensions, const std::optional<QStringList>& order)
{
    const std::optional<DimensionScore> weakest = DimensionScore::weakest(dimensions);
    std::vector<RadarBar> bars;
    for (const DimensionScore& d : RadarGeometry::ordered(dimensions, order)) {
        // Matching goes by key, not by value, so two dimensions tied at 20 under different keys
        // still give one orange bar.
        const bool isWeakest = weakest && weakest->key == d.key;
        bars.push_back({d.key, d.label, d.value, isWeakest ? QStringLiteral("#ff9f0a") : QStringLiteral("#8e8e93")});
    }
    return bars;
}

QString gapTitle(const DimensionScore& weakest)
{
    return QStringLiteral("Biggest gap · ") + weakest.label + u' ' + QString::number(weakest.value)
        + QStringLiteral("/100");
}

std::vector<GitRow> gitRows(const std::optional<GitSummary>& git)
{
    if (!git)
        return {};
    const QString dash = QStringLiteral("—");
    // Branch and last commit keep their places and show a dash when unknown, while author and
    // commit count drop out, so the positions of later rows vary.
    std::vector<GitRow> rows{
        {QStringLiteral("arrow.triangle.branch"), QStringLiteral("Branch"), git->currentBranch.value_or(dash)},
        {QStringLiteral("text.bubble"), QStringLiteral("Last commit"), git->lastCommitMessage.value_or(dash)}};
    if (git->lastCommitAuthor)
        rows.push_back({QStringLiteral("person"), QStringLiteral("Author"), *git->lastCommitAuthor});
    rows.push_back({QStringLiteral("clock"), QStringLiteral("Dormant for"),
                    QString::number(git->staleDays.value_or(0)) + QStringLiteral(" days")});
    if (git->totalCommits)
        rows.push_back({QStringLiteral("number"), QStringLiteral("Commits"), QString::number(*git->totalCommits)});
    // One of these two rows closes the list in either case. A missing file count reads as 0.
    if (git->hasUncommittedChanges)
        rows.push_back({QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("Uncommitted"),
                        QString::number(git->uncommittedFilesCount.value_or(0)) + QStringLiteral(" files changed")});
    else
        rows.push_back(
            {QStringLiteral("checkmark.circle.fill"), QStringLiteral("Working tree"), QStringLiteral("clean")});
    return rows;
}

QString reEntryWord(const std::optional<qint64>& resumptionEase)
{
    if (!resumptionEase)
        return QStringLiteral("medium");
    // Both bounds are inclusive: 45 is costly, 46 and 70 are medium, 71 is easy.
    if (*resumptionEase <= 45)
        return QStringLiteral("costly");
    return *resumptionEase <= 70 ? QStringLiteral("medium") : QStringLiteral("easy");
}

} // namespace tavrin::CockpitFigures
