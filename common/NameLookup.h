#pragma once

// The addresses of a host name, looked up within a deadline and a stop. The system's lookup
// cannot be interrupted (a name server that never answers holds it for its own time-outs), so it
// runs on a thread of its own that the caller leaves when the deadline or the stop comes first:
// that thread ends on its own later and its answer is dropped. One lookup of a name runs at a
// time, and every caller asking for that name meanwhile waits for its answer. At most a few
// lookups run at once for each purpose (a link from outside, a service of the user's): one more
// waits for a place within the same deadline and stop, and names that never answer for one
// purpose hold no place of another.

#include <QByteArray>
#include <QList>

#include <chrono>
#include <stop_token>

namespace tavrin::NameLookup {

struct Found {
    enum class End {
        found, // addresses holds at least one
        unknown, // the name has no address, or the lookup failed
        timedOut, // the deadline came first
        cancelled, // the stop came first
    };
    End end = End::unknown;
    QList<QByteArray> addresses; // numeric, IPv6 ones without brackets, in the system's order
};

// The addresses of `host` (a name or a numeric address) for a TCP connection to `port`, looked
// up in a place of `purpose`'s. The program's quit stops it as `stop` does.
Found lookUp(const QByteArray& host, int port, std::chrono::steady_clock::time_point end, std::stop_token stop,
             const QByteArray& purpose = {});

} // namespace tavrin::NameLookup
