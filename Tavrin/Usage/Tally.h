#pragma once

// Token counters of Claude Code's transcripts: one message, one day, one folder or one model.

#include <QJsonObject>
#include <QMetaType>

#include <optional>
#include <vector>

namespace tavrin::ClaudeUsage {

struct Tally {
    qint64 input = 0;
    qint64 output = 0;
    qint64 cacheWrite = 0;
    qint64 cacheRead = 0;

    // What lists are ordered by: cache reads are cheap and would drown everything else.
    qint64 counted() const { return input + output + cacheWrite; }

    Tally& operator+=(const Tally& other);
    Tally& operator-=(const Tally& other);
    bool operator==(const Tally&) const = default;

    // Absent unless all four keys ("input", "output", "cacheWrite", "cacheRead") hold whole numbers.
    static std::optional<Tally> fromJson(const QJsonValue& value);
};

// A name with its tally, as the per-folder and per-model lists hold them.
struct NamedTally {
    QString name;
    Tally tally;
    bool operator==(const NamedTally&) const = default;
};

// Largest counted sum first; equal sums in no defined order.
void sortByCounted(std::vector<NamedTally>& list);

} // namespace tavrin::ClaudeUsage

Q_DECLARE_METATYPE(tavrin::ClaudeUsage::Tally)
