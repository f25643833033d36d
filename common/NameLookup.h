#pragma once

// The addresses of a host name, looked up within a deadline and a stop. The system's lookup
// cannot be interrupted (a name server that never answers holds it for its own time-outs), so it
// runs on a thread of its own that the caller leaves when the deadline or the stop comes first:
// that thread ends on its own later and its answer is dropped. At most a few such lookups run
// at once; one more waits for a place within the same deadline and stop.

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

// The addresses of `host` (a name or a numeric address) for a TCP connection to `port`. The
// program's quit stops it as `stop` does.
Found lookUp(const QByteArray& host, int port, std::chrono::steady_clock::time_point end, std::stop_token stop);

} // namespace tavrin::NameLookup
