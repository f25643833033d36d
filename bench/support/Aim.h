#pragma once

// What a benchmark's figure is held to. A ratio to a peer timed in the same run meets a busy
// machine as the peer does, so it is judged: outside the quick mode a missed one prints a line
// that starts with missedAimMark, and `make bench` (scripts/run-benches) fails on it. A time of
// its own depends on the machine that ran it: it is printed for reference, never as an aim.

#include "bench/support/RatioText.h"

#include <QString>

#include <optional>

namespace tavrin::bench {

inline constexpr char missedAimMark[] = "AIM MISSED";

struct Aim {
    // The ratio, system over peer, at most `limit`; `note` says what the ratio stands for.
    static Aim ratioAtMost(double limit, const QString& note = {}) { return {limit, note}; }
    // Not judged: the figure is printed beside `text`.
    static Aim reference(const QString& text) { return {std::nullopt, text}; }

    // "aim: ratio <= 1.15" (with its note after a colon), "for reference, not judged: under 50 ms".
    QString describe() const
    {
        if (!ratioLimit)
            return QStringLiteral("for reference, not judged: ") + text;
        return QStringLiteral("aim: ratio <= ") + ratioText(*ratioLimit)
            + (text.isEmpty() ? QString() : QStringLiteral(": ") + text);
    }
    // Whether `ratio` misses the aim; a reference is never missed, and a ratio that is no number
    // (nothing measured) misses it.
    bool missedBy(double ratio) const { return ratioLimit && !(ratio <= *ratioLimit); }

    std::optional<double> ratioLimit;
    QString text;
};

} // namespace tavrin::bench
