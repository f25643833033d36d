#pragma once

// How many steering rows each verdict list holds (Continuing, Parked, Stopped, Undecided),
// counted once over every row and then kept row by row, so that the badges after one decision
// need no pass over the whole list. The counts are taken at one moment: a parked row whose
// review falls due moves to Undecided by the clock alone, so they hold from that moment until
// the first review that falls due after it.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/ReadModel/TallyWindow.h"
#include "Tavrin/Store/MainList.h"

#include <QDateTime>

#include <array>
#include <optional>
#include <vector>

namespace tavrin {

class VerdictCounts final {
public:
    VerdictCounts(const std::vector<SteeringItem>& items, QDateTime at);

    // One row replaced by its new version.
    void replace(const SteeringItem& before, const SteeringItem& after);
    // The rows on that verdict list at `now`; absent for any other list, and when `now` lies
    // outside the time the counts hold for.
    std::optional<qsizetype> count(MainList list, const QDateTime& now) const;

private:
    void add(const SteeringItem& item, qsizetype sign);

    std::array<qsizetype, 4> m_counts{};
    TallyWindow m_window;
};

} // namespace tavrin
