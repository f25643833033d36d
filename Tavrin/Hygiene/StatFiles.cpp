#include "Tavrin/Hygiene/StatFiles.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>

namespace tavrin::LoadWatch {

namespace {

// However high the file limit: a round opens the rest one at a time and closes each at once.
constexpr qsizetype mostHeld = 16;
constexpr std::size_t lineBytes = 1024;

// The line of an open stat file, read from its start; none when its process has ended.
std::optional<Reading> readFrom(int file, char* buffer)
{
    const ssize_t size = ::pread(file, buffer, lineBytes, 0);
    if (size <= 0)
        return std::nullopt;
    return parseStat(QByteArray::fromRawData(buffer, qsizetype(size)));
}

} // namespace

StatFiles::StatFiles(qsizetype held) : m_held(std::max<qsizetype>(held, 0))
{
}

StatFiles::~StatFiles()
{
    for (const Open& open : std::as_const(m_open))
        ::close(open.file);
}

qsizetype StatFiles::heldWithinLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur == RLIM_INFINITY)
        return mostHeld;
    return qsizetype(std::min<rlim_t>(limit.rlim_cur / 64, rlim_t(mostHeld)));
}

std::vector<Reading> StatFiles::read()
{
    // Plain system calls: a walk reads a few thousand small files, and Qt's file objects would
    // cost more than the reading itself.
    std::vector<Reading> readings;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return readings;
    ++m_walk;
    const int procFolder = ::dirfd(proc);
    constexpr std::string_view statName = "/stat";
    char path[sizeof dirent::d_name + statName.size() + 1];
    char buffer[lineBytes];
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        const size_t digits = std::strlen(entry->d_name);
        qint64 pid = 0;
        if (std::from_chars(entry->d_name, entry->d_name + digits, pid).ptr != entry->d_name + digits)
            continue;
        if (const auto held = m_open.find(pid); held != m_open.end()) {
            if (std::optional<Reading> reading = readFrom(held->file, buffer)) {
                held->walk = m_walk;
                readings.push_back(std::move(*reading));
                continue;
            }
            ::close(held->file); // its process ended; the pid may be another's now
            m_open.erase(held);
        }
        // "<pid>/stat" below /proc, put together by hand: printf's formatting cost more than
        // the parse.
        std::memcpy(path, entry->d_name, digits);
        std::memcpy(path + digits, statName.data(), statName.size());
        path[digits + statName.size()] = '\0';
        const int file = ::openat(procFolder, path, O_RDONLY | O_CLOEXEC);
        if (file < 0)
            continue;
        std::optional<Reading> reading = readFrom(file, buffer);
        if (reading && m_open.size() < m_held)
            m_open.insert(pid, {file, m_walk});
        else
            ::close(file);
        if (reading)
            readings.push_back(std::move(*reading));
    }
    ::closedir(proc);
    for (auto it = m_open.begin(); it != m_open.end();) {
        if (it->walk == m_walk) {
            ++it;
            continue;
        }
        ::close(it->file);
        it = m_open.erase(it);
    }
    return readings;
}

} // namespace tavrin::LoadWatch
