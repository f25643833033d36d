#pragma once

// Ends processes: SIGTERM, a wait for them to end, then SIGKILL for the ones left. Each process
// is held by a process descriptor opened before it is checked, and every signal goes through
// that descriptor, so a later holder of the id is never reached; the caller's check runs right
// before each signal and decides which of them may still be signalled. Blocking.

#include <QHash>
#include <QList>
#include <QSet>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <sys/types.h>

namespace tavrin::ProcessEnd {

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

} // namespace tavrin::ProcessEnd
