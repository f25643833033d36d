#pragma once

// Which process a process id stood for when it was measured: its command line and the moment it
// started. A process id can be taken over by another program once its process has ended; the
// later start tells them apart even when the command lines agree. Reading blocks briefly on /proc.

#include <QString>

#include <optional>

namespace tavrin::LoadWatch {

struct ProcessIdentity {
    QString command; // the arguments joined by blanks
    quint64 started = 0; // clock ticks after boot
    bool operator==(const ProcessIdentity&) const = default;

    // The process `pid` now; none when it is gone, a kernel thread or unreadable.
    static std::optional<ProcessIdentity> read(qint64 pid);
};

} // namespace tavrin::LoadWatch
