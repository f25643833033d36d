#pragma once

// Advisory exclusive locks (flock) held for the lifetime of the object. Locks are per open
// file, so they exclude other processes and other threads of this process alike.

#include <QString>

namespace tavrin {

class FileLock {
public:
    // Opens (creating when missing) and locks `path`, waiting for another holder. Throws
    // GuardedWriteError (lockFailed) when the file cannot be opened or locked: the write the
    // lock guards must not go on unlocked.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

protected:
    FileLock() = default;
    // Takes the lock on `fd` (opened for `path`), or throws GuardedWriteError.
    void lockDescriptor(int fd, const QString& path);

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
