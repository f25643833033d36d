#pragma once

// Finding Claude Code's transcripts and reading what was appended to them since the last pass.
// Both the recent-use reader and the day-by-day history go through here, so they agree on
// which bytes a pass consumed.

#include "Tavrin/Usage/UsageEntry.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::transcripts {

struct File {
    QString path; // absolute
    qint64 size = 0;
    QDateTime modified;
};

// The folder Claude Code writes its transcripts to: BRUMMHOLT_TRANSCRIPTS_DIR when set and not
// empty, else ~/.claude/projects.
QString defaultRoot();

// What a walk found: the transcripts, and the places it could not look into.
struct Found {
    std::vector<File> files;
    // Folders that are there but could not be listed whole (out of descriptors, no access), and
    // transcripts whose attributes could not be read: what lies there is unknown, not gone.
    std::vector<QString> unlisted;

    // Whether a transcript the walk did not find may still be there, so that its offset must
    // stay: forgetting it would count the file again from its first byte.
    bool mayStillHold(const QString& path) const;
};

// Every "jsonl" file below `root` at any depth, hidden ones included, whose modification time
// is at or after `since`. Absent when `root` does not exist. Blocking: the folders below
// `root` are walked side by side on the I/O pool, so never call it on the GUI thread. Each
// walker holds one folder open at a time, however many folders there are.
std::optional<Found> list(const QString& root, const QDateTime& since);

// What a pass over one file consumed.
struct Consumed {
    // Just past the last line feed read: an unfinished last line waits. When the last line
    // passed the cap, past all that was read of it.
    qint64 offset = 0;
    bool opened = false; // false: the file could not be opened and nothing was read
    qint64 dropped = 0; // lines that passed the cap and were skipped, the unfinished one included
};

// The longest transcript line read: far above a message with its pictures. A longer one is
// skipped to its line feed and named once in the log.
constexpr qsizetype maxLine = qsizetype(64) << 20;

// Where reading resumes: the stored offset, or the beginning when the file is now shorter
// (truncated or replaced).
qint64 resumeAt(qint64 stored, qint64 size);

// Reads `path` from `start` in chunks of 8 MiB and hands every complete, non-empty line of at
// most `maxLine` bytes (without its line feed) to `line`. A read that fails ends the file: the
// lines before it stay consumed. A `start` that does not follow a line feed continues a line
// that passed the cap: the rest of it is skipped without counting it again.
Consumed readLines(const QString& path, qint64 start, const std::function<void(QByteArrayView)>& line);

// Reads what was appended to `file` since `stored` (from the start when it shrank) and hands
// every usage entry at or after `since` to `entry`. The new offset, or absent when nothing was
// read: the file has not grown, or could not be opened (its offset then stays).
std::optional<qint64> readNewEntries(const File& file, qint64 stored, const QDateTime& since,
                                     const std::function<void(ClaudeUsage::Entry&&)>& entry);

} // namespace tavrin::transcripts
