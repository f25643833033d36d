/*
 * Signals a child's process group and reaps the child, with m_lock guarding the pid and the flags.
 * cancel() and timeOut() set their flag, then share stop(), which also queues the later kill. At
 * the end waitForEnd() leaves a zombie that holds the id, killGroupIfStopping() can still signal
 * the group, and reap() clears the pid, after which signals do nothing.
 */
#include "common/CancellableProcess.h"

#include "common/DelayedWork.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

namespace tavrin {

void CancellableProcess::started(pid_t pid)
{
    bool cancelledMeanwhile = false;
    {
        std::lock_guard lock(m_lock);
        m_pid = pid;
        cancelledMeanwhile = m_isCancelled;
    }
    // A cancel() that came before the pid had nothing to signal. stop() locks m_lock itself, so it
    // runs outside the block above.
    if (cancelledMeanwhile)
        stop();
}

void CancellableProcess::cancel()
{
    {
        std::lock_guard lock(m_lock);
        m_isCancelled = true;
    }
    stop();
}

void CancellableProcess::timeOut()
{
    {
        std::lock_guard lock(m_lock);
        m_didTimeOut = true;
    }
    stop();
}

void CancellableProcess::stop()
{
    pid_t signalled = 0;
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        if (!m_pid)
            return;
        signalled = *m_pid;
        signalGroup(SIGTERM);
    }
    // Weak, so the queued kill does not keep this object alive.
    std::weak_ptr<CancellableProcess> weakSelf = weak_from_this();
    delayedWork::schedule(std::chrono::seconds(killDelaySeconds), [weakSelf, signalled] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        std::lock_guard lock(self->m_lock);
        if (self->m_pid == signalled)
            self->signalGroup(SIGKILL);
    });
}

bool CancellableProcess::hasEnded() const
{
    std::lock_guard lock(m_lock);
    if (!m_pid)
        return true;
    // Zeroed because WNOHANG succeeds with si_pid 0 while the child still runs. An interrupted
    // call counts as not ended, other errors as ended.
    siginfo_t info{};
    if (::waitid(P_PID, id_t(*m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno != EINTR;
    return info.si_pid != 0;
}

void CancellableProcess::waitForEnd()
{
    std::optional<pid_t> pid;
    {
        std::lock_guard lock(m_lock);
        pid = m_pid;
    }
    if (!pid)
        return;
    siginfo_t info{};
    // WNOWAIT: the ended child stays a zombie until reap(), so signals to its group stay safe.
    while (::waitid(P_PID, id_t(*pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {}
}

void CancellableProcess::killGroupIfStopping()
{
    std::lock_guard lock(m_lock);
    if (m_stopping)
        signalGroup(SIGKILL);
}

int CancellableProcess::reap()
{
    constexpr int unknownStatus = 256; // exit status 1
    // Held through the blocking waitpid: without waitForEnd() first, stop() would wait here for
    // the child's end.
    std::lock_guard lock(m_lock);
    while (m_pid) {
        int raw = 0;
        const pid_t result = ::waitpid(*m_pid, &raw, 0);
        if (result == *m_pid) {
            m_pid.reset();
            return raw;
        }
        if (result < 0 && errno != EINTR)
            m_pid.reset();
    }
    return unknownStatus;
}

bool CancellableProcess::isCancelled() const
{
    std::lock_guard lock(m_lock);
    return m_isCancelled;
}

bool CancellableProcess::didTimeOut() const
{
    std::lock_guard lock(m_lock);
    return m_didTimeOut;
}

void CancellableProcess::signalGroup(int signal)
{
    // The negative id addresses the whole group; callers hold m_lock.
    if (m_pid)
        ::kill(-*m_pid, signal);
}

} // namespace tavrin
