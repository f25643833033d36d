#pragma once

// Advisory exclusive locks (flock) held for the lifetime of the object. Locks are per open
// file, so they exclude other processes and other threads of this process alike. This program's
// own threads take turns for a path before they try the file, so a lock found held within no
// wait is held by another program; a thread holding a lock is refused a second one at once.

#include <QString>

#include <chrono>

namespace tavrin {

class FileLock {
public:
    // Opens (creating when missing) and locks `path`, waiting for another program's hold at most
    // `wait` on a steady clock: no lock waits without end, as another program may hold one for
    // ever. A hold of another thread of this program is waited for up to 2 s even when `wait` is
    // shorter: it lasts one read and one write.
    // Throws GuardedWriteError (lockFailed) when the file cannot be opened or locked, or another
    // holder keeps it past the wait: the write the lock guards must not go on unlocked.
    FileLock(const QString& path, std::chrono::milliseconds wait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The same lock on a descriptor the caller keeps open for `path` (an appender locks the very
    // file it writes); it is released when the descriptor closes, so it takes no turn with this
    // program's other threads. Throws as the constructor does.
    static void lockOpenFile(int fd, const QString& path, std::chrono::milliseconds wait);

protected:
    FileLock() = default;
    // Takes the lock on `fd` (opened for `path`) and owns the descriptor, or throws GuardedWriteError.
    void lockDescriptor(int fd, const QString& path, std::chrono::milliseconds wait);

private:
    int m_fd = -1;
    QString m_path;
};

// The lock on a project folder that every read-modify-write of its record file holds.
// The lock is taken on the folder itself, so no extra file appears in the project.
class ProjectLock final : public FileLock {
public:
    // How long a writer waits for another program's hold on the folder. Holders keep it only for
    // one read and one write of the record; the writers run off the GUI thread.
    static constexpr std::chrono::milliseconds wait{5000};

    // Throws GuardedWriteError when the folder cannot be opened, or not locked within `wait`.
    explicit ProjectLock(const QString& projectFolder);
};

} // namespace tavrin
