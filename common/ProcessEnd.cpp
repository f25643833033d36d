/*
 * Ends a batch of processes in two rounds, SIGTERM and then SIGKILL, and tells how each fared.
 * stopChecked() moves the held processes from one list to the next, and one drops out once its
 * ending is in the map. Signals and looks at whether a process has ended both go through its
 * descriptor; the pid serves only to open it, to ask the check and as the map's key.
 */
#include "common/ProcessEnd.h"

#include "common/BoundedRead.h"
#include "common/FileDescriptor.h"
#include "common/ProcFields.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavrin::ProcessEnd {

namespace {

struct Held {
    qint64 pid = 0;
    FileDescriptor handle;
};

// Through the system calls themselves: the C library's wrappers are not declared for C++ here.
int openHandle(qint64 pid)
{
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
}

void send(const Held& held, int signal)
{
    ::syscall(SYS_pidfd_send_signal, held.handle.get(), signal, nullptr, 0);
}

// A process descriptor turns readable when its process ends. The zero time-out makes this a look,
// not a wait.
bool ended(const Held& held)
{
    pollfd ready{held.handle.get(), POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

bool allEnded(const std::vector<Held>& chosen)
{
    return std::all_of(chosen.begin(), chosen.end(), ended);
}

QList<qint64> pidsOf(const std::vector<Held>& held)
{
    QList<qint64> pids;
    for (const Held& one : held)
        pids.append(one.pid);
    return pids;
}

// Waits up to `limit` for every one of `held` to end, polling their descriptors.
void awaitEnd(const std::vector<Held>& held, std::chrono::milliseconds limit)
{
    std::vector<pollfd> waiting;
    for (const Held& one : held)
        waiting.push_back({one.handle.get(), POLLIN, 0});
    // One deadline covers the whole list: with 200 ms, an end after 50 ms leaves about 150 ms for
    // the others.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!waiting.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until
                                                                                - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(waiting.data(), nfds_t(waiting.size()), int(left.count())) <= 0)
            return;
        // An ended process's descriptor stays readable, so it has to leave the list, or every
        // later poll() would return at once.
        std::erase_if(waiting, [](const pollfd& one) { return one.revents != 0; });
        for (pollfd& one : waiting)
            one.revents = 0;
    }
}

// The descriptors are opened first and the processes checked after: what is checked is then the
// process a descriptor holds, or that process has ended and no signal reaches anyone.
std::vector<Held> opened(const QList<qint64>& pids, QHash<qint64, Ending>& endings)
{
    std::vector<Held> held;
    for (const qint64 pid : pids) {
        Held one{pid, FileDescriptor(openHandle(pid))};
        if (!one.handle.isOpen() || ended(one))
            endings.insert(pid, Ending::gone);
        else
            held.push_back(std::move(one));
    }
    return held;
}

} // namespace

std::optional<uid_t> ownerOf(qint64 pid)
{
    const std::optional<QByteArray> status =
        files::readBounded(QStringLiteral("/proc/%1/status").arg(pid), files::cap::kernelText).bytes;
    if (!status)
        return std::nullopt;
    return ProcFields::realUid(*status);
}

QHash<qint64, Ending> stopChecked(const QList<qint64>& pids, const Check& check, std::stop_token stop, Timing timing)
{
    QHash<qint64, Ending> endings;
    std::vector<Held> chosen;
    {
        std::vector<Held> held = opened(pids, endings);
        // The check is not called with an empty list. Descriptors of refused processes close at
        // the end of this block, before the wait.
        const QSet<qint64> allowed = held.empty() ? QSet<qint64>{} : check(pidsOf(held));
        for (Held& one : held) {
            if (allowed.contains(one.pid))
                chosen.push_back(std::move(one));
            else
                endings.insert(one.pid, Ending::refused);
        }
    }
    for (const Held& held : chosen)
        send(held, SIGTERM);
    // With the default timing this lasts at most about 30 × 100 ms = 3 s, and ends sooner once all
    // have ended.
    for (int poll = 0; poll < timing.polls && !allEnded(chosen); ++poll)
        std::this_thread::sleep_for(timing.poll);
    std::vector<Held> left;
    for (Held& held : chosen) {
        if (ended(held))
            endings.insert(held.pid, Ending::onTerm);
        else
            left.push_back(std::move(held));
    }
    // After a stop request the survivors are reported as running, with neither a second check nor
    // SIGKILL.
    if (left.empty() || stop.stop_requested()) {
        for (const Held& held : left)
            endings.insert(held.pid, Ending::running);
        return endings;
    }
    const QSet<qint64> allowed = check(pidsOf(left));
    std::vector<Held> killed;
    for (Held& held : left) {
        // Looked at again because a process may end while the check runs; it then counts as ended
        // by SIGTERM, whatever the check answered.
        if (ended(held)) {
            endings.insert(held.pid, Ending::onTerm);
        } else if (allowed.contains(held.pid)) {
            send(held, SIGKILL);
            killed.push_back(std::move(held));
        } else {
            endings.insert(held.pid, Ending::spared);
        }
    }
    awaitEnd(killed, timing.afterKill);
    // SIGKILL takes effect asynchronously, so a process that has not ended within afterKill is
    // still reported as running.
    for (const Held& held : killed)
        endings.insert(held.pid, ended(held) ? Ending::onKill : Ending::running);
    return endings;
}

} // namespace tavrin::ProcessEnd
