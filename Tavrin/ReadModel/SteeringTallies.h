#pragma once

// The figures over the steering rows that Decide Today, its badge and the tray panel read after
// every decision, counted once over every row and then kept row by row beside the rows, so that
// one decision needs no pass over the whole list: the proposals waiting at each confidence, the
// waiting ones by confidence and proposed verdict with the rule behind most of them, the daily
// queue's candidates in their order, the decided, continuing and archivable rows, and the rows
// the let-go pick chooses from, by their age. They are
// taken at one moment: a parked row whose review falls due turns undecided by the clock alone,
// so they hold from that moment until the first review that falls due after it.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/ReadModel/TallyWindow.h"

#include <QDateTime>
#include <QHash>

#include <array>
#include <compare>
#include <optional>
#include <set>
#include <vector>

namespace tavrin {

class SteeringTallies final {
public:
    using Confidence = SteeringEngine::Confidence;
    using Verdict = PortfolioDecision::Verdict;

    // Over `rows`, which they are kept for: they answer for that list alone, and only while it
    // holds as many rows.
    SteeringTallies(const std::vector<SteeringItem>& rows, QDateTime at);

    // The row at `at` replaced: `before` was its version, `after` the one the list holds now.
    void replace(size_t at, const SteeringItem& before, const SteeringItem& after);
    // True when the figures are those of `rows` read at `now`.
    bool holdFor(const std::vector<SteeringItem>& rows, const QDateTime& now) const;

    // The rows waiting for a decision whose proposal has that confidence.
    qsizetype pending(Confidence confidence) const { return m_pending[size_t(confidence)]; }
    qsizetype decided() const { return m_decided; }
    // Decided to continue.
    qsizetype active() const { return m_active; }
    qsizetype readyToArchive() const { return m_readyToArchive; }

    // The waiting rows with that confidence and proposed verdict, and the rule behind most of
    // them: on a tie, the rule that reached that count first in the order waiting rows are
    // listed (unscanned ones last, then the higher gem score first, then the rows' order).
    struct Group {
        qsizetype count = 0;
        QString rule;
    };
    Group group(Confidence confidence, Verdict verdict) const;
    // The positions of the first `limit` rows of the day's queue, in its order.
    std::vector<size_t> dailyQueue(qsizetype limit) const;

    // The row ready to archive that has waited longest (the most days since its last work, a row
    // without that figure counting as -1), on a tie the first; none without one.
    std::optional<size_t> stalestReady() const;
    // The same of the waiting rows on the user's own repositories proposed for a clear stop, on
    // a tie the first as waiting rows are listed.
    std::optional<size_t> stalestClearStop() const;

    // Which part of the day's queue the row waits in at `now` (0 due parks, 1 own rows, 2 the
    // others'); none for a row the queue does not take: decided, not open or not scanned yet.
    static std::optional<size_t> dailyPart(const SteeringItem& row, const QDateTime& now);

private:
    struct Place {
        bool unscanned;
        qint64 gem; // negated: the higher score first
        size_t at;
        auto operator<=>(const Place&) const = default;
    };
    using Places = std::set<Place>;
    static constexpr size_t verdicts = 4;
    static constexpr size_t confidences = 3;

    void add(size_t at, const SteeringItem& row, int sign);

    const std::vector<SteeringItem>* m_rows;
    size_t m_size;
    TallyWindow m_window;
    std::array<qsizetype, confidences> m_pending{};
    qsizetype m_decided = 0;
    qsizetype m_active = 0;
    qsizetype m_readyToArchive = 0;
    // By confidence and verdict, each rule's waiting rows in their listed order.
    std::array<std::array<QHash<QString, Places>, verdicts>, confidences> m_groups;
    // The day's queue's three parts, each by descending gem score, then the rows' order.
    std::array<std::set<std::pair<qint64, size_t>>, 3> m_daily;
    // The let-go pick's rows, the stalest first (their days negated).
    std::set<std::pair<qint64, size_t>> m_readyByAge;
    std::set<std::pair<qint64, Place>> m_clearStopsByAge;
};

} // namespace tavrin
