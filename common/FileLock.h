#pragma once

// Advisory exclusive locks (flock) held for the lifetime of the object. Locks are per open
// file, so they exclude other processes and other threads of this process alike.

#include <QString>

#include <chrono>
#include <optional>

namespace tavrin {

class FileLock {
public:
    // Opens (creating when missing) and locks `path`, waiting for another holder: without end,
    // or at most `wait` on a steady clock. Throws GuardedWriteError (lockFailed) when the file
    // cannot be opened or locked, or another holder keeps it past the wait: the write the lock
    // guards must not go on unlocked.
    explicit FileLock(const QString& path, std::optional<std::chrono::milliseconds> wait = std::nullopt);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

protected:
    FileLock() = default;
    // Takes the lock on `fd` (opened for `path`), or throws GuardedWriteError.
    void lockDescriptor(int fd, const QString& path, std::optional<std::chrono::milliseconds> wait = std::nullopt);

private:
    int m_fd = -1;
};

// The lock on a project folder that every read-modify-write of its record file holds.
// The lock is taken on the folder itself, so no extra file appears in the project.
class ProjectLock final : public FileLock {
public:
    // Throws GuardedWriteError when the folder cannot be opened or locked.
    explicit ProjectLock(const QString& projectFolder);
};

} // namespace tavrin
