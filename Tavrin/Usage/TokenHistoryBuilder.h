#pragma once

// Keeps the day-by-day token history: loads claude-token-days.json once, then on every update
// reads only what was appended to the transcripts since the last one, and writes the file back
// when something changed. Blocking; the store calls it on the I/O pool, one update at a time
// (a mutex guards the state).

#include "Tavrin/Usage/TokenRollup.h"
#include "Tavrin/Usage/TranscriptFiles.h"

#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace tavrin::ClaudeTokenHistory {

class Builder final {
public:
    Builder(QString root, QString file);

    // <support folder>/claude-token-days.json, named by the bundle rule.
    static QString defaultFile();

    // The history after reading what is new; never fails: a file that cannot be read is
    // passed over, a history file that cannot be decoded is kept aside before it is replaced,
    // and the history is then read again from the transcripts.
    Rollup update(const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone());

private:
    Q_DISABLE_COPY_MOVE(Builder)

    struct Cutoffs {
        QDateTime yearStart;
        QString day; // days before it are dropped
        QString counted; // counted messages before it are dropped
        QString seen; // seen messages before it are dropped: nothing older is added again
    };
    static Cutoffs cutoffs(const QDateTime& now, const QTimeZone& zone);

    Rollup& load();
    // The transcripts that grew or shrank since their stored offset.
    static std::vector<transcripts::File> resized(const Rollup& rollup, const std::vector<transcripts::File>& files);
    // Drops the offsets of transcripts no longer there (not of those the walk could not look
    // at); whether there were any.
    static bool forgetGone(Rollup& rollup, const transcripts::Found& found);
    // What is new in each transcript of `batch`, in its order; read on the I/O pool.
    struct NewLines {
        std::vector<ClaudeUsage::Entry> entries;
        std::optional<qint64> offset; // absent: nothing read
    };
    static std::vector<NewLines> readBatch(const Rollup& rollup, std::span<const transcripts::File> batch,
                                           const QDateTime& since);
    void save(const Rollup& rollup);

    const QString m_root;
    const QString m_file;
    std::mutex m_mutex;
    std::optional<Rollup> m_rollup;
    bool m_fileDamaged = false; // the file on disk did not decode whole: keep it aside first
    // While the history is rebuilt after damage: the days the damaged file held.
    std::optional<std::map<QString, Day>> m_filedDays;
};

} // namespace tavrin::ClaudeTokenHistory
