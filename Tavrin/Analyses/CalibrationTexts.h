#pragma once

// What the calibration page shows, derived from the calibration and the store's descriptions:
// the names of projects, the round's candidates, and the texts of the result card.

#include "Tavrin/Analyses/TasteCalibration.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tavrin::calibrationTexts {

// Pairs in a round, the generator's seed, the score gap that counts, disagreements listed.
inline constexpr int roundSize = 15;
inline constexpr quint64 roundSeed = 42;
inline constexpr int minScoreGap = 7;
inline constexpr int shownDisagreements = 5;

// The project's display name, else the last component of its path.
QString displayName(const QString& path, const QHash<QString, TasteCalibration::About>& about);
// The candidates that have an AI score, in their order, so every pair can be measured later.
QStringList roundCandidates(const QStringList& candidates, const QHash<QString, int>& scores);

// "3 of 15"
QString progress(int index, int pairs);
// The headline of the result card, by the agreement percentage.
QString headline(const std::optional<int>& percent);
// "2 of 3 pairs with a clear gap in its rating · 40 comparisons in total"
QString countsLine(const TasteCalibration::Agreement& agreement, int comparisons);
// "You: A over B — Tavrin the other way round" for the first five disagreements.
QStringList disagreementLines(const TasteCalibration::Agreement& agreement,
                              const QHash<QString, TasteCalibration::About>& about);
QString anchorNote(bool hasAnchors);
QString morePairsLabel();
QString deleteAllLabel(int comparisons);

} // namespace tavrin::calibrationTexts
