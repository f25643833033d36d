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

} // namespace tavrin::test
