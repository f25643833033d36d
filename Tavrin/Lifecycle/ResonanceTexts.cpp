/*
 * Maps cluster, verdict and folder values to the words, symbol names and counts shown to the user.
 * Missing values become either a fallback text or an absent optional, which lets the caller leave
 * the line out. The rules for retired rows and for vision before note are the same as in
 * ResonanceStore::candidates and ResonancePrompts::description, so a change to one side has to be
 * made on the other.
 */
#include "Tavrin/Lifecycle/ResonanceTexts.h"

#include "Tavrin/Records/Report/DimensionScore.h"
#include "common/Text.h"

#include <QLocale>

namespace tavrin::ResonanceTexts {

QString typLabel(const QString& typ)
{
    // The word comes from an AI answer, so its case is evened out first. Unabhaengig, an empty
    // string and unknown words all end at "Independent".
    const QString lowered = typ.toLower();
    if (lowered == QLatin1String("duplikat"))
        return QStringLiteral("Duplicate");
    if (lowered == QLatin1String("merge"))
        return QStringLiteral("Merge Candidate");
    if (lowered == QLatin1String("synergie"))
        return QStringLiteral("Synergy");
    return QStringLiteral("Independent");
}

QString kindTitle(ResonanceCluster::Kind kind)
{
    switch (kind) {
    case ResonanceCluster::Kind::duplikat:
        return QStringLiteral("Duplicate");
    case ResonanceCluster::Kind::mergeKandidat:
        return QStringLiteral("Merge Candidate");
    // This kind shares the return after the switch with values outside the enumerators. Without a
    // default label, a compiler can warn when a new kind is not handled.
    case ResonanceCluster::Kind::ueberlappung:
        break;
    }
    return QStringLiteral("Overlap");
}

QString kindSymbol(ResonanceCluster::Kind kind)
{
    switch (kind) {
    case ResonanceCluster::Kind::duplikat:
        return QStringLiteral("square.on.square");
    case ResonanceCluster::Kind::mergeKandidat:
        return QStringLiteral("arrow.triangle.merge");
    case ResonanceCluster::Kind::ueberlappung:
        break;
    }
    return QStringLiteral("circle.hexagongrid");
}

std::optional<QString> similarity(float maxSimilarity)
{
    // The negated comparison also catches NaN, which a test for "<= 0" would let through to the
    // integer conversion.
    if (!(maxSimilarity > 0))
        return std::nullopt;
    // Truncated, not rounded: 0.456 gives "45% similar", and 0.004 gives "0% similar".
    return QString::number(qint64(maxSimilarity * 100)) + QStringLiteral("% similar");
}

qint64 scoredCount(const std::vector<FolderCache>& rows)
{
    qint64 count = 0;
    for (const FolderCache& row : rows)
        if (row.data && row.gemScore() && !row.data->retired.value_or(false))
            ++count;
    return count;
}

QString clusterCount(qsizetype count)
{
    return text::counted(count, QStringLiteral("cluster"), QStringLiteral("clusters"));
}

QString tierLabel(Tier tier)
{
    switch (tier) {
    case Tier::Discovered:
        return QStringLiteral("Discovered");
    case Tier::Triaged:
        return QStringLiteral("Rated");
    case Tier::Deep:
        return QStringLiteral("Deep");
    }
    return QStringLiteral("Discovered");
}

std::optional<QString> gapLine(const FolderCache& row)
{
    if (!row.data || !row.data->report || !row.data->report->dimensions)
        return std::nullopt;
    const auto weakest = DimensionScore::weakest(*row.data->report->dimensions);
    if (!weakest)
        return std::nullopt;
    return QStringLiteral("Gap: %1 %2/100").arg(weakest->label).arg(weakest->value);
}

qint64 staleDays(const FolderCache& row)
{
    return row.data ? row.data->git.staleDays.value_or(0) : 0;
}

std::optional<QString> memberLine(const FolderCache& row)
{
    if (row.data && row.data->report && row.data->report->vision)
        return row.data->report->vision;
    if (row.data && row.data->scoring.aiNote)
        return row.data->scoring.aiNote;
    // ResonancePrompts::description puts a dash here; this one passes the absence on.
    return std::nullopt;
}

QString asOf(const QDateTime& date)
{
    // The locale is fixed, so month names stay English whatever the system language is. The quotes
    // around "at" keep its letters from being read as format codes.
    return QStringLiteral("As of ")
        + QLocale(QLocale::English, QLocale::UnitedStates)
              .toString(date.toLocalTime(), QStringLiteral("MMM d, yyyy 'at' h:mm AP"));
}

QString analyzing(qint64 scored)
{
    return QStringLiteral("Analyzing %1 projects…").arg(scored);
}

QString noResonances(qint64 scored)
{
    return QStringLiteral("Your %1 rated projects don’t overlap in any notable way.").arg(scored);
}

QString bulkRetireTitle(qint64 count)
{
    return QStringLiteral("Retire %1 project(s)?").arg(count);
}

QString bulkRetireMessage(const std::optional<QString>& target)
{
    return QStringLiteral("Only “") + target.value_or(QStringLiteral("–"))
        + QStringLiteral("” stays active. You can reactivate retired projects in the project list.");
}

qint64 bulkRetireCount(const std::vector<FolderCache>& members, const std::optional<QUuid>& target)
{
    qint64 count = 0;
    // An id never equals an empty optional, so without a target each member not yet retired
    // counts. Four members with one target and one other already retired give 2.
    for (const FolderCache& row : members)
        if (row.id != target && !(row.data && row.data->retired.value_or(false)))
            ++count;
    return count;
}

} // namespace tavrin::ResonanceTexts
