#pragma once

// The running child of a long-lived agent process, shared by its owner, its cancellation callback,
// its watchdog and its delayed kill. Every signal goes to the child's process group, under the
// lock and only while the child has not been reaped, so no signal can reach a recycled id.

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <optional>

namespace tavrin {

class CancellableProcess : public std::enable_shared_from_this<CancellableProcess> {
public:
    // Grace between the SIGTERM of a stop and the SIGKILL that follows.
    static constexpr int killDelaySeconds = 5;

    // Records the spawned group leader; stops it at once when cancelled meanwhile.
    void started(pid_t pid);
    // The calling task was cancelled.
    void cancel();
    // The watchdog fired.
    void timeOut();
    // SIGTERM to the group now, SIGKILL 5 s later unless the child has been reaped.
    // Safe from any thread, any number of times.
    void stop();

    // Whether the child has ended (it stays unreaped).
    bool hasEnded() const;
    // Blocks until the child has ended, leaving it unreaped so its group id stays reserved.
    void waitForEnd();
    // After a stop, ends what is left of the group at once.
    void killGroupIfStopping();
    // Reaps the ended child: the raw wait status, 256 (exit status 1) when none can be had.
    int reap();

    bool isCancelled() const;
    bool didTimeOut() const;

private:
    void signalGroup(int signal);

    mutable std::mutex m_lock;
    std::optional<pid_t> m_pid;
    bool m_isCancelled = false;
    bool m_stopping = false;
    bool m_didTimeOut = false;
};

} // namespace tavrin
