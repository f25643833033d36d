#pragma once

#include <QtGlobal>

namespace tavrin::test {

// What process `pid` holds in memory now (VmRSS), in bytes; 0 when it cannot be read.
qint64 residentBytesOf(qint64 pid);
qint64 ownResidentBytes();
// The most it has held so far (VmHWM), in bytes; 0 when it cannot be read.
qint64 peakResidentBytesOf(qint64 pid);
// The most address space it has mapped so far (VmPeak), in bytes; 0 when it cannot be read.
qint64 peakAddressSpaceOf(qint64 pid);

// Whether a program's resident memory tells what it holds. ThreadSanitizer's shadow grows with
// every byte a thread touches, several times the program's own, and its allocator keeps what the
// threads freed, in amounts that vary from run to run; AddressSanitizer's allocator keeps what was
// freed in its quarantine (256 MB) and pads every block: in such a build a memory bound is held by
// the plain build's run.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline constexpr bool residentMemoryIsJudged = false;
#else
inline constexpr bool residentMemoryIsJudged = true;
#endif

// Whether a program can start under an address-space limit: ThreadSanitizer re-executes itself
// without one, which a hard limit refuses.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool addressSpaceCanBeLimited = false;
#else
inline constexpr bool addressSpaceCanBeLimited = true;
#endif

} // namespace tavrin::test
