#pragma once

// An address-space limit for a bounded reader's test: the reader runs with what the process maps
// now plus a headroom, so that a reader that takes its input whole runs out of memory where one
// that holds its cap does not. The soft limit alone is lowered, and restored when the limit goes.
// A child process started meanwhile inherits it; limitChild() limits a child that runs already.

#include <QString>

#include <sys/resource.h>

namespace tavrin::test {

// The address space of the process `pid` ("self" for this one) in bytes; 0 when unknown.
rlim_t addressSpaceOf(const QString& pid);

// Limits the running process `pid` to what it maps now plus `headroom`; false when it could not.
bool limitChild(qint64 pid, rlim_t headroom);

class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t headroom);
    ~AddressSpaceLimit();
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    // Whether the limit holds: false when the process's size could not be read or set.
    bool holds() const { return m_holds; }

private:
    rlimit m_before{};
    bool m_holds = false;
};

} // namespace tavrin::test
