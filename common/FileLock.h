#pragma once

// Advisory exclusive locks (flock) held for the lifetime of the object. Locks are per open
// file, so they exclude other processes and other threads of this process alike.

#include <QString>

namespace tavrin {

class FileLock {
public:
    // Opens (creating when missing) and locks `path`, waiting for another holder.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the file could not be opened or locked; the caller goes on unlocked.
    bool isLocked() const { return m_fd >= 0; }

protected:
    FileLock() = default;
    void lockDescriptor(int fd);

private:
    int m_fd = -1;
};

// The lock on a project folder that every read-modify-write of its record file holds.
// The lock is taken on the folder itself, so no extra file appears in the project.
class ProjectLock : public FileLock {
public:
    explicit ProjectLock(const QString& projectFolder);
};

} // namespace tavrin
