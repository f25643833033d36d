#pragma once

// Keeps the day-by-day token history: loads claude-token-days.json once, then on every update
// reads only what was appended to the transcripts since the last one. The file is a checkpoint
// of what was read: a pass that read little keeps it in memory, and the file is written again
// once enough was read since the last save or enough time went by, when a transcript went, and
// when the builder goes or the program quits. A checkpoint that is older only means that the next start reads the
// bytes after its offsets again. Blocking; the store calls it on the I/O pool, one update at a
// time (a mutex guards the state).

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
    // Writes what was read since the last save.
    ~Builder();

    // A later pass saves once this much was read since the last save, or this long after it.
    static constexpr qint64 checkpointBytes = 8 * 1024 * 1024;
    static constexpr qint64 checkpointSeconds = 300;

    // <support folder>/claude-token-days.json, named by the bundle rule.
    static QString defaultFile();

    // The history after reading what is new; never fails: a file that cannot be read is
    // passed over, a history file that cannot be decoded is kept aside before it is replaced,
    // and the history is then read again from the transcripts.
    Rollup update(const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // Writes what was read since the last save, unless an update holds the history now (it
    // saves as it goes): for the program's quit, which must not wait for a pass of minutes.
    void saveUnlessBusy();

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
    // False when the file was left as it was.
    bool save(const Rollup& rollup);
    // Saves the rollup after a pass when it holds what the file does not and a save is due.
    void checkpoint(const Rollup& rollup, const QDateTime& now, bool forgotTranscripts);

    const QString m_root;
    const QString m_file;
    std::mutex m_mutex;
    std::optional<Rollup> m_rollup;
    bool m_fileDamaged = false; // the file on disk did not decode whole: keep it aside first
    // While the history is rebuilt after damage: the days the damaged file held.
    std::optional<std::map<QString, Day>> m_filedDays;
    // The seen messages' cutoff of the last pass: they only gain messages of the year, so they
    // are pruned only when it moves.
    std::optional<QString> m_seenCutoff;
    bool m_loaded = false; // the file was there and decoded whole
    bool m_unsaved = false; // the rollup holds changes the file does not
    qint64 m_unsavedBytes = 0; // transcript bytes read since the last save
    std::optional<QDateTime> m_savedAt; // the pass time of the last save, or of the load
};

} // namespace tavrin::ClaudeTokenHistory
