#include "bench/support/ScratchFolder.h"

#include "bench/support/SpawnAttributes.h"
#include "common/FileDescriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tavrin::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Between a removal that ended with the folder still there and the next.
constexpr std::chrono::milliseconds retryPause{50};

// Starts `remover` on `folder` as the leader of a session of its own, so that the signals that
// end the benchmark and its groups (and a terminal's) do not reach it, with none of the
// benchmark's descriptors: a pipe it held open would keep the benchmark's reader waiting for the
// removal. The process id, or -1 when it could not start.
pid_t startRemoval(const std::vector<std::string>& remover, const QByteArray& folder)
{
    std::vector<char*> arguments;
    for (const std::string& word : remover)
        arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(const_cast<char*>(folder.constData()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const SpawnAttributes attributes(SpawnAttributes::Leads::session);
    pid_t started = -1;
    const int failed = ::posix_spawnp(&started, arguments.front(), &actions, attributes.get(), arguments.data(),
                                      environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? started : -1;
}

// Whether `pid` ended before `deadline`; reaped when it did. Without a process descriptor (a
// kernel before 5.3) it is not waited for.
bool endedBy(pid_t pid, Clock::time_point deadline)
{
    // Through syscall(): Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
    const FileDescriptor ended(int(::syscall(SYS_pidfd_open, pid, 0)));
    while (ended.isOpen()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched{ended.get(), POLLIN, 0};
        if (::poll(&watched, 1, int(std::max<qint64>(left.count(), 0))) >= 0 || errno != EINTR)
            break;
    }
    int status = 0;
    pid_t reaped = -1;
    while ((reaped = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {}
    return reaped == pid;
}

bool gone(const QByteArray& path)
{
    struct stat found {};
    return ::lstat(path.constData(), &found) != 0 && errno == ENOENT;
}

} // namespace

const std::vector<std::string>& ScratchFolder::plainRemover()
{
    // The one removal walker: a mount inside (a bind mount of the same file system too) is left
    // alone, and a link is removed, never followed.
    static const std::vector<std::string> command{TAVRIN_SCRATCH_REMOVER};
    return command;
}

ScratchFolder::ScratchFolder(std::chrono::milliseconds patience) : m_patience(patience)
{
    m_dir.setAutoRemove(false);
}

ScratchFolder::~ScratchFolder()
{
    if (m_dir.isValid() && !removeWithin(m_dir.path(), m_patience))
        std::fprintf(stderr, "scratch folder %s: not removed within %lld s, its removal may go on after the end\n",
                     qPrintable(m_dir.path()), qint64(m_patience.count() / 1000));
}

bool ScratchFolder::removeWithin(const QString& folder, std::chrono::milliseconds patience,
                                 const std::vector<std::string>& remover)
{
    const Clock::time_point deadline = Clock::now() + patience;
    const QByteArray path = QFile::encodeName(folder);
    for (;;) {
        const pid_t removal = startRemoval(remover, path);
        if (removal < 0 || !endedBy(removal, deadline))
            return false;
        if (gone(path))
            return true;
        if (Clock::now() + retryPause >= deadline)
            return false;
        std::this_thread::sleep_for(retryPause);
    }
}

} // namespace tavrin::bench
