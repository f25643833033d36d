#pragma once

// The fatal-signal half of the kit's crash capture: plain functions over static storage that a
// dying process can still run. Installation records every loaded image (range, path, ELF build
// id) and takes over SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS and SIGTRAP, keeping the actions it
// replaced. The first fatal signal writes one record line to the log descriptor, with only
// async-signal-safe calls ("Fatal signal 11 (SIGSEGV)", a TAB, the details, a line feed), then
// hands the signal to the action it replaced: a hardware fault is left to repeat under it, any
// other signal is raised again, so the process still dies by its signal.

#include <cstddef>

extern "C" {

// Keeps `fd` (open for appending) for the writer and installs the handlers. Once per process.
void qvn_crash_signal_install(int fd);

} // extern "C"

namespace tavrin::quillon::crashsignals {

// "SIGSEGV" and the like for the six signals, "SIG?" for any other.
const char* signalName(int signal) noexcept;
// The number of images recorded at installation.
std::size_t imageCount() noexcept;

} // namespace tavrin::quillon::crashsignals
