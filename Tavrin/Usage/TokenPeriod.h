#pragma once

// The periods the token pages sum the day-by-day history over, and the sums of one period.

#include "Tavrin/Usage/TokenRollup.h"
#include "common/EnumText.h"

#include <optional>
#include <vector>

namespace tavrin::ClaudeTokenHistory {

enum class Period { heute, woche, monat, jahr };

// In this order.
constexpr Period allPeriods[] = {Period::heute, Period::woche, Period::monat, Period::jahr};

// The first instant of the period that holds `date`: its day, its week from Monday (whatever
// the user's first weekday), its month or its year, in `zone`.
QDateTime periodStart(Period period, const QDateTime& date, const QTimeZone& zone);

struct PeriodSummary {
    Period period = Period::heute;
    Tally total; // all four counts, cache reads included
    std::vector<ClaudeUsage::NamedTally> byProject; // working folder ("" for none), counted sum > 0
    std::vector<ClaudeUsage::NamedTally> byModel;
    int days = 0; // days of the period that the history holds
    std::optional<QString> firstDay; // earliest day key of the whole history
    bool operator==(const PeriodSummary&) const = default;
};

PeriodSummary summary(const Rollup& rollup, Period period, const QDateTime& now, const QTimeZone& zone);

} // namespace tavrin::ClaudeTokenHistory

template <>
struct tavrin::EnumText<tavrin::ClaudeTokenHistory::Period> {
    static constexpr std::pair<ClaudeTokenHistory::Period, const char*> values[] = {
        {ClaudeTokenHistory::Period::heute, "heute"},
        {ClaudeTokenHistory::Period::woche, "woche"},
        {ClaudeTokenHistory::Period::monat, "monat"},
        {ClaudeTokenHistory::Period::jahr, "jahr"}};
};
