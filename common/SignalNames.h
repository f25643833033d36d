#pragma once

// The names of the six fatal signals the crash writers handle, for records written inside a
// signal handler: static texts, nothing allocated.

namespace tavrin {

// "SIGSEGV" and the like for SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV and SIGTRAP; null for any other.
const char* fatalSignalName(int signal) noexcept;

} // namespace tavrin
