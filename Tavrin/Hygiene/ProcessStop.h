#pragma once

// Ends processes the user chose to stop: SIGTERM, up to 3 s to end, then SIGKILL for the ones
// left. Each process is checked right before each signal against how it was measured (its start
// and command line), so that an id another program took over in between, or a process that
// became another program, is never signalled; the signal goes through a process descriptor,
// which cannot reach a later holder of the id. A load group's stop never reaches this program,
// process ids below 2, kernel threads, another user's processes or processes under an agent or
// editor session. Functions without state; the stops block.

#include "Tavrin/Hygiene/LoadWatch.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <sys/types.h>

namespace tavrin::ProcessStop {

// What is known of one process right before it is signalled.
struct Candidate {
    qint64 pid = 0;
    std::optional<LoadWatch::ProcessIdentity> now; // none: gone, a kernel thread or unreadable
    std::optional<uid_t> owner; // the real user
    bool underSession = false;
};

struct Timing {
    std::chrono::milliseconds poll{100};
    int polls = 30;
    std::chrono::milliseconds afterKill{200};
};

// How one process fared.
enum class Ending {
    gone, // it had ended before anything was sent
    refused, // the check refused it: nothing was sent
    onTerm, // it ended after SIGTERM
    onKill, // it ended after SIGKILL
    spared, // it outlived SIGTERM and the check refused SIGKILL: still running
    running, // it was sent every signal and still runs
};

// Of the processes given (each held by a descriptor, none ended), those that may be signalled
// now. Called right before each signal, after the descriptors are open.
using Check = std::function<QSet<qint64>(const QList<qint64>& pids)>;

// The real user of a process; none when it cannot be read.
std::optional<uid_t> ownerOf(qint64 pid);
// Ends `pids` as above, each only while `check` allows it. The stop token cuts the wait short
// and leaves SIGKILL unsent.
QHash<qint64, Ending> stopChecked(const QList<qint64>& pids, const Check& check, std::stop_token stop = {},
                                  Timing timing = {});

// Explained as safe to stop, not started by a session, and with processes: the page offers it.
bool offered(const LoadWatch::Group& group);
// Whether `candidate` is still the group's process as measured and still one this program may end.
bool mayStop(const LoadWatch::Group& group, const Candidate& candidate, qint64 self, uid_t user);
// True when every chosen process has ended; false when none could be chosen or one is left.
bool stop(const LoadWatch::Group& group, std::stop_token stop = {}, Timing timing = {});

} // namespace tavrin::ProcessStop
