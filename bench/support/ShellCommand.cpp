/*
 * Runs a shell command to its end and collects what it prints. run() lays two pipes under the
 * child's output streams, starts it through earlyEnd and closes its own write ends. drain() then
 * reads both pipes until they end, and only after that is the child waited for, unlisted and
 * reaped.
 */
#include "bench/support/ShellCommand.h"

#include "bench/support/EarlyEnd.h"
#include "bench/support/SpawnAttributes.h"
#include "common/Pipe.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tavrin::bench {

namespace {

// Reads both streams until each has ended.
void drain(FileDescriptor& out, FileDescriptor& err, QByteArray& output, QByteArray& errorOutput)
{
    char buffer[65536];
    // Both pipes are polled together: a child that fills one while the parent waits on the other
    // alone would block for good.
    while (out.isOpen() || err.isOpen()) {
        pollfd watched[2] = {{out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (const auto& [fd, collected] : {std::pair{&out, &output}, std::pair{&err, &errorOutput}}) {
            const pollfd& state = fd == &out ? watched[0] : watched[1];
            // Any event leads to a read, not POLLIN alone: a pipe whose writers are gone may
            // report only POLLHUP, and the read of 0 bytes is what closes it here.
            if (!fd->isOpen() || state.revents == 0)
                continue;
            const ssize_t count = ::read(fd->get(), buffer, sizeof buffer);
            if (count > 0)
                collected->append(buffer, count);
            else if (count == 0 || errno != EINTR)
                fd->close();
        }
    }
}

} // namespace

ShellCommand ShellCommand::run(const QString& command)
{
    Pipe out = Pipe::make();
    Pipe err = Pipe::make();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.writeEnd.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.writeEnd.get(), 2);
    const SpawnAttributes attributes(SpawnAttributes::Leads::group);
    const QByteArray script = command.toUtf8();
    char* const arguments[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(script.constData()),
                               nullptr};
    const pid_t pid = earlyEnd::spawnListed([&] {
        pid_t started = -1;
        // posix_spawn returns the error number itself, so 0 means started.
        return ::posix_spawn(&started, "/bin/sh", &actions, attributes.get(), arguments, environ) == 0 ? started : -1;
    });
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, the matching read end never reports its end and drain()
    // would not return.
    out.writeEnd.close();
    err.writeEnd.close();
    ShellCommand result;
    if (pid < 0)
        return result;
    drain(out.readEnd, err.readEnd, result.output, result.errorOutput);
    // Unlisted once ended but before it is reaped, so that its id cannot have gone to another.
    siginfo_t ended{};
    // WNOWAIT leaves the ended child unreaped, for waitpid below to collect its status.
    while (::waitid(P_PID, id_t(pid), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {}
    earlyEnd::unlist(pid);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A shell that ends with `exit 3` gives 3, one killed by SIGKILL gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace tavrin::bench
