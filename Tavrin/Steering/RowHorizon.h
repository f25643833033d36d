#pragma once

// How long a steering row built at one moment reads the same by the clock alone. A row reads
// the clock only in whole days since a moment it holds (the last commit, the last session, the
// last push, the scan, the decision) and in thresholds on those days or at such a moment (a
// scan recent for a week, a review due): it may read differently only near those moments plus
// a whole number of days. Collected while the row is built, so that the rows can be brought to
// a later moment by redoing those whose horizon has come.

#include <QDateTime>

#include <optional>

namespace tavrin {

class RowHorizon final {
public:
    explicit RowHorizon(const QDateTime& builtAt);

    // The row reads the clock against `from`, in whole days or at a whole number of days.
    void countsFrom(const std::optional<QDateTime>& from);
    // Before this moment (in milliseconds since the epoch) the row reads as it was built;
    // absent when it never reads the clock.
    std::optional<qint64> until() const { return m_until; }

private:
    qint64 m_builtAt = 0;
    std::optional<qint64> m_until;
};

} // namespace tavrin
