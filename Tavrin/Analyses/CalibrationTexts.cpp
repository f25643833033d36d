/*
 * Builds the wording of the calibration view from plain values, and picks the projects that can
 * enter a round. The functions keep no state; project names come from one lookup, so they read the
 * same wherever they appear.
 */
#include "Tavrin/Analyses/CalibrationTexts.h"

namespace tavrin::calibrationTexts {

QString displayName(const QString& path, const QHash<QString, TasteCalibration::About>& about)
{
    const auto it = about.constFind(path);
    if (it != about.constEnd())
        return it->name;
    // For a path without an entry the last folder serves as the name: "/work/demo/" gives "demo",
    // because the empty part after the trailing slash is skipped.
    return path.section(u'/', -1, -1, QString::SectionSkipEmpty);
}

QStringList roundCandidates(const QStringList& candidates, const QHash<QString, int>& scores)
{
    QStringList scored;
    for (const QString& path : candidates)
        if (scores.contains(path))
            scored << path;
    return scored;
}

QString progress(int index, int pairs)
{
    // The index counts from zero: index 0 of 10 pairs reads "1 of 10".
    return QString::number(index + 1) + QStringLiteral(" of ") + QString::number(pairs);
}

QString headline(const std::optional<int>& percent)
{
    // No value means nothing could be measured; a measured 0 still reads as "0% of the time".
    if (!percent)
        return QStringLiteral("Not enough pairs with a clear gap yet to measure agreement.");
    return QStringLiteral("Tavrin agrees with you ") + QString::number(*percent) + QStringLiteral("% of the time");
}

QString countsLine(const TasteCalibration::Agreement& agreement, int comparisons)
{
    return QString::number(agreement.agreed) + QStringLiteral(" of ") + QString::number(agreement.compared)
        + QStringLiteral(" pairs with a clear gap in its rating · ") + QString::number(comparisons)
        + QStringLiteral(" comparisons in total");
}

QStringList disagreementLines(const TasteCalibration::Agreement& agreement,
                              const QHash<QString, TasteCalibration::About>& about)
{
    QStringList lines;
    for (const auto& [userPick, aiPick] : agreement.disagreements) {
        // Checked before appending, so at most shownDisagreements lines come back, taken from the
        // front of the list.
        if (lines.size() == shownDisagreements)
            break;
        lines << QStringLiteral("You: ") + displayName(userPick, about) + QStringLiteral(" over ")
                + displayName(aiPick, about) + QStringLiteral(" — Tavrin the other way round");
    }
    return lines;
}

QString anchorNote(bool hasAnchors)
{
    // The 15 is written out in the text and has to change together with
    // CalibrationStore::minComparisons.
    return hasAnchors ? QStringLiteral(
               "Every new rating now follows your yardstick — your top and bottom projects are the reference.")
                      : QStringLiteral("From 15 comparisons on, Tavrin aligns every new rating with your yardstick.");
}

QString morePairsLabel()
{
    return QString::number(roundSize) + QStringLiteral(" More Pairs");
}

QString deleteAllLabel(int comparisons)
{
    return QStringLiteral("Delete All ") + QString::number(comparisons) + QStringLiteral(" Comparisons");
}

} // namespace tavrin::calibrationTexts
