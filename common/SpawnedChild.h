#pragma once

// The spawn code of every child process: starts a program as the leader of a process group of
// its own, with the given descriptors as its standard streams, and keeps its id reserved (the
// ended child stays unreaped) until reap(), so that a signal to its group can never reach a
// recycled id. Signals may come from any thread; waiting and reaping belong to one owner.

#include "common/FileDescriptor.h"
#include "common/ProcessRequest.h"

#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <optional>

namespace tavrin {

class SpawnedChild final {
public:
    // The descriptors the child gets as standard input, output and error; -1: /dev/null.
    struct Streams {
        int input = -1;
        int output = -1;
        int errorOutput = -1;
    };
    // How the child ended.
    struct Ending {
        int exitCode = 0; // -1 when a signal ended it
        std::optional<int> signal;
    };

    // When the process descriptor that tells of the child's end is made.
    enum class EndWatch {
        fromStart, // with the child
        onDemand, // at watchEnd(): a child that ends before then costs none
    };

    // Starts request.program with request.arguments in request.folder and the request's
    // environment changes; SIGTERM, SIGINT, SIGPIPE, SIGHUP and SIGQUIT are back to their
    // defaults and no signal is blocked in it. Throws LaunchError when it cannot be started.
    SpawnedChild(const ProcessRequest& request, const Streams& streams, EndWatch endWatch = EndWatch::fromStart);
    // Kills the group of a child that was never reaped, and reaps it.
    ~SpawnedChild();
    SpawnedChild(const SpawnedChild&) = delete;
    SpawnedChild& operator=(const SpawnedChild&) = delete;

    pid_t pid() const { return m_pid; }
    // Readable once the child has ended; -1 before watchEnd() (EndWatch::onDemand) and where the
    // system has no process descriptors.
    int endDescriptor() const { return m_endDescriptor.get(); }
    // Makes the end descriptor if there is none yet and the child is unreaped; false when the
    // system has none to give.
    bool watchEnd();

    bool hasEnded() const;
    // Waits until the child has ended or `timeout` has passed (none: no limit); true when ended.
    bool waitForEnd(std::optional<std::chrono::milliseconds> timeout = std::nullopt) const;
    // Sends `signal` to the child's whole group, unless the child has been reaped.
    void signalGroup(int signal);
    // Waits for the child's end and reaps it (once; later calls return the same).
    Ending reap();

private:
    // waitpid with `options`; records the ending unless WNOHANG found the child still running.
    void collectStatus(int options);

    pid_t m_pid = -1;
    FileDescriptor m_endDescriptor;
    mutable std::mutex m_mutex; // guards the reap against a signal to the group
    std::optional<Ending> m_ending;
};

} // namespace tavrin
