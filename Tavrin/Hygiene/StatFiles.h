#pragma once

// The /proc/<pid>/stat files of every process, read in one walk of /proc. Up to `held` of them
// stay open from one walk to the next and are read again from their start: the kernel writes
// the line afresh on every read, and opening and closing a file cost about as much as reading
// it. An open file names the process it was opened for, not its number: once that process has
// ended, its file answers nothing and is closed, and a new process with the same pid is opened
// anew. Files of processes no longer listed are closed after each walk. Not for use by two
// threads at once.

#include "Tavrin/Hygiene/LoadWatch.h"

#include <QHash>

#include <vector>

namespace tavrin::LoadWatch {

class StatFiles final {
public:
    explicit StatFiles(qsizetype held);
    ~StatFiles();
    StatFiles(const StatFiles&) = delete;
    StatFiles& operator=(const StatFiles&) = delete;

    // A small fixed share of the process's file limit (16 files at most): the rest stays for
    // everything else it opens.
    static qsizetype heldWithinLimit();

    std::vector<Reading> read();
    qsizetype heldCount() const { return m_open.size(); }

private:
    struct Open {
        int file = -1;
        quint64 walk = 0; // the last walk that listed the pid
    };
    qsizetype m_held;
    quint64 m_walk = 0;
    QHash<qint64, Open> m_open;
};

} // namespace tavrin::LoadWatch
