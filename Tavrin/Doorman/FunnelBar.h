#pragma once

// What the analysis funnel of the project list shows: how many projects stand at each stage
// (discovered, rated, deep), which push buttons appear with which labels, and the retired
// count. Pure; the view draws it.

#include "Tavrin/Store/PriorityProject.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::FunnelBar {

inline constexpr qint64 deepMinGem = 60;
inline constexpr qint64 secondsPerTriage = 10;
inline constexpr qint64 secondsPerDeep = 20;

struct Counts {
    qint64 discovered = 0; // every project not retired
    qint64 rated = 0; // of those, rated or deep
    qint64 deep = 0;
    qint64 retired = 0;
    bool operator==(const Counts&) const = default;
};

Counts counts(const std::vector<PriorityProject>& projects);
// "~1 min" below 90 seconds, else "~" and the whole minutes.
QString estimate(qint64 projects, qint64 secondsEach);
// "Rate 8 · ~1 min": absent when nothing waits, so the button is not shown.
std::optional<QString> rateLabel(qint64 pendingTriage);
std::optional<QString> deepenLabel(qint64 pendingDeep);
// "3 retired".
QString retiredHelp(qint64 retired);

} // namespace tavrin::FunnelBar
