#pragma once

// A benchmark's fresh temporary folder, removed as it goes without holding up the benchmark's
// end on a busy disk. Removing a large generated tree may take minutes there: on a file system
// mounted with online discard every unlink waits for its blocks' discard, queued behind the other
// processes' writes (seen: 50,000 files at 20 to 70 a second beside four writers). The removal
// therefore runs in a process of a session of its own, detached from the benchmark's output and
// signals, and is waited for at most a patience; past it the benchmark ends and that process
// finishes the removal alone.

#include <QTemporaryDir>

#include <chrono>
#include <string>
#include <vector>

namespace tavrin::bench {

class ScratchFolder final {
public:
    // The command that removes a folder named as its last argument: the removal walker's program.
    static const std::vector<std::string>& plainRemover();

    // `patience`: how long its end waits for the removal.
    explicit ScratchFolder(std::chrono::milliseconds patience);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    QString path() const { return m_dir.path(); }

    // Removes `folder` with `remover` (the folder appended to it), again while it ends with the
    // folder still there (a thread or child of the benchmark may write into it for a moment).
    // True once the folder is gone within `patience`; false when a removal still runs then (it
    // goes on alone) or none could start.
    static bool removeWithin(const QString& folder, std::chrono::milliseconds patience,
                             const std::vector<std::string>& remover = plainRemover());

private:
    QTemporaryDir m_dir;
    std::chrono::milliseconds m_patience;
};

} // namespace tavrin::bench
