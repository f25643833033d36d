#pragma once

// Claude Code's token use per calendar day, split by working folder and model family, with the
// read offsets of the transcripts it came from: the history kept in claude-token-days.json.

#include "Tavrin/Usage/UsageEntry.h"

#include <QByteArray>
#include <QHash>
#include <QTimeZone>

#include <map>
#include <optional>

namespace tavrin::ClaudeTokenHistory {

using ClaudeUsage::Tally;

// "2025-03-07" for a time on that day in `zone`. Keys of one width sort in time order as text,
// and every before-or-after test between days compares keys.
QString key(const QDateTime& time, const QTimeZone& zone);

struct Day {
    std::map<QString, Tally> projects; // working folder ("" for none) → tally
    std::map<QString, Tally> models; // model family → tally
    bool operator==(const Day&) const = default;
};

// What one message id added, so that a repeat of it replaces instead of adding.
struct Counted {
    QString day;
    QString cwd;
    QString model;
    Tally tally;
    bool operator==(const Counted&) const = default;
};

struct Rollup {
    std::map<QString, Day> days;
    QHash<QString, quint64> offsets; // absolute transcript path → bytes consumed
    QHash<QString, Counted> counted; // message id → contribution, for the last three days only
    // Every message counted this year: a compact hash of its message and request ids → the day
    // it was counted under. A resumed session writes the earlier session's lines again, long
    // after `counted` forgot them; they count once whatever their age.
    QHash<quint64, QString> seen;

    // Adds one message; one already counted is first taken back, also when its day, folder
    // or model changed since.
    void add(const ClaudeUsage::Entry& entry, const QTimeZone& zone);
    // Without the days before `dayCutoff`, the counted messages before `countedCutoff` and the
    // seen messages before `seenCutoff`.
    Rollup pruned(const QString& dayCutoff, const QString& countedCutoff, const QString& seenCutoff) const;
    // The same in place, for a rollup that holds little to drop; without `seenCutoff` the seen
    // messages stay as they are (a walk over all of them is the cost of a later pass).
    void prune(const QString& dayCutoff, const QString& countedCutoff, const std::optional<QString>& seenCutoff);
    // After a rebuild from the transcripts: each day of `kept` (a damaged file's) stays where the
    // transcripts gave less for it, since theirs may have been deleted since.
    void keepLargerDays(const std::map<QString, Day>& kept);

    bool operator==(const Rollup&) const = default;

    QByteArray toJson() const;
};

// A history file's content. Each day, offset and counted message decodes on its own: one that
// does not decode is left out and marks the file as damaged, the rest stays.
struct DecodedRollup {
    Rollup rollup;
    bool damaged = false;
};
DecodedRollup decodeRollup(const QByteArray& data);

// What `seen` keeps of a message: its ids, hashed to 64 bits.
quint64 messageHash(const ClaudeUsage::Entry& entry);

} // namespace tavrin::ClaudeTokenHistory
