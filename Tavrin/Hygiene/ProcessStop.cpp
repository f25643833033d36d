#include "Tavrin/Hygiene/ProcessStop.h"

#include "Tavrin/Hygiene/ProcessExplainer.h"
#include "common/FileDescriptor.h"

#include <QFile>

#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavrin::ProcessStop {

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

std::optional<uid_t> ownerOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        bool ok = false;
        const uint uid = line.mid(4).simplified().split(' ').value(0).toUInt(&ok);
        return ok ? std::optional(uid_t(uid)) : std::nullopt;
    }
    return std::nullopt;
}

// The descriptor is opened first and the process read after: what is read is then the process
// the descriptor holds, or the descriptor's process has ended and no signal reaches anyone.
bool checked(const LoadWatch::Group& group, Held& held, const QSet<qint64>& guarded)
{
    if (!held.handle.isOpen())
        held.handle = FileDescriptor(openHandle(held.pid));
    if (!held.handle.isOpen())
        return false;
    const Candidate candidate{held.pid, LoadWatch::ProcessIdentity::read(held.pid), ownerOf(held.pid),
                              guarded.contains(held.pid)};
    return mayStop(group, candidate, ::getpid(), ::getuid());
}

bool ended(const Held& held)
{
    pollfd ready{held.handle.get(), POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

bool allEnded(const std::vector<Held>& chosen)
{
    return std::all_of(chosen.begin(), chosen.end(), ended);
}

void signalChecked(const LoadWatch::Group& group, std::vector<Held>& chosen, int signal)
{
    QList<qint64> pids;
    for (const Held& held : chosen)
        pids.append(held.pid);
    const QSet<qint64> guarded = LoadWatch::sessionGuarded(pids);
    for (Held& held : chosen) {
        if (!ended(held) && checked(group, held, guarded))
            send(held, signal);
    }
}

} // namespace

bool offered(const LoadWatch::Group& group)
{
    return group.explanation && group.explanation->stoppable && !group.underSession && !group.pids.isEmpty();
}

bool mayStop(const LoadWatch::Group& group, const Candidate& candidate, qint64 self, uid_t user)
{
    const auto measured = group.members.constFind(candidate.pid);
    if (candidate.pid < 2 || candidate.pid == self || candidate.underSession || measured == group.members.cend()
        || !candidate.now || candidate.owner != user)
        return false;
    const LoadWatch::ProcessIdentity& now = *candidate.now;
    if (now.started != measured->started || now.command != measured->command || !now.command.contains(group.name))
        return false;
    const std::optional<ProcessExplainer::Explanation> still = ProcessExplainer::explain(group.name, now.command);
    return still && still->stoppable;
}

bool stop(const LoadWatch::Group& group, std::stop_token stop, Timing timing)
{
    if (!offered(group))
        return false;
    const QSet<qint64> guarded = LoadWatch::sessionGuarded(group.pids, stop);
    std::vector<Held> chosen;
    for (const qint64 pid : group.pids) {
        Held held{pid, {}};
        if (checked(group, held, guarded))
            chosen.push_back(std::move(held));
    }
    if (chosen.empty())
        return false;
    for (Held& held : chosen)
        send(held, SIGTERM);
    for (int poll = 0; poll < timing.polls; ++poll) {
        if (allEnded(chosen))
            return true;
        std::this_thread::sleep_for(timing.poll);
    }
    if (stop.stop_requested())
        return allEnded(chosen);
    signalChecked(group, chosen, SIGKILL);
    std::this_thread::sleep_for(timing.afterKill);
    return allEnded(chosen);
}

} // namespace tavrin::ProcessStop
