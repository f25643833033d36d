#pragma once

// How long figures taken over steering rows at one moment hold: a parked row whose review falls
// due turns undecided by the clock alone, so they hold from that moment until the first review
// that falls due after it, of any row taken in. A row taken out leaves its review in: the window
// only ends too early, never too late.

#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>

#include <optional>

namespace tavrin {

class TallyWindow final {
public:
    explicit TallyWindow(QDateTime from) : m_from(std::move(from)) {}

    const QDateTime& from() const { return m_from; }
    // The row's review, when it falls due after the start, may end the window sooner.
    void takeIn(const SteeringItem& row);
    bool holdsAt(const QDateTime& now) const { return now >= m_from && (!m_until || now < *m_until); }

private:
    QDateTime m_from;
    std::optional<QDateTime> m_until;
};

} // namespace tavrin
