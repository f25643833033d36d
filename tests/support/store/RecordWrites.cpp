/*
 * Watches the project folder through inotify and counts by draining the queued events on demand,
 * so the total grows only when count() is called.
 */
#include "tests/support/store/RecordWrites.h"

#include "Tavrin/Records/ProjectScanner.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

namespace tavrin::test {

// The folder is watched, not the file, since a rename puts a new file under the name. If the watch
// cannot be added, the descriptor is closed and watching() turns false.
RecordWrites::RecordWrites(const QString& projectPath)
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      m_name(QFile::encodeName(QFileInfo(ProjectScanner::recordPath(projectPath)).fileName()))
{
    // A rename onto the name, and a write in place should a writer ever make one.
    if (m_fd.isOpen()
        && ::inotify_add_watch(m_fd.get(), QFile::encodeName(projectPath).constData(), IN_MOVED_TO | IN_CLOSE_WRITE)
            < 0)
        m_fd.close();
}

int RecordWrites::count()
{
    if (!m_fd.isOpen())
        return m_count;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(m_fd.get(), buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        // The descriptor does not block: an empty queue makes read() fail, which ends the loop.
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // An overflow means events were lost, so the count may be too low from here on.
            if (event->mask & IN_Q_OVERFLOW)
                m_overflowed = true;
            else if (event->len > 0 && m_name == event->name)
                ++m_count;
            // Events vary in size: `len` covers the name with its padding.
            offset += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    return m_count;
}

} // namespace tavrin::test
