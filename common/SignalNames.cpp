/*
 * Turns a signal number into its name through one switch that reads no shared state.
 */
#include "common/SignalNames.h"

#include <csignal>

namespace tavrin {

const char* fatalSignalName(int signal) noexcept
{
    switch (signal) {
    case SIGILL:
        return "SIGILL";
    case SIGTRAP:
        return "SIGTRAP";
    case SIGABRT:
        return "SIGABRT";
    case SIGFPE:
        return "SIGFPE";
    case SIGBUS:
        return "SIGBUS";
    case SIGSEGV:
        return "SIGSEGV";
    default:
        // SIGTERM, for example, ends here, so check the result before printing it.
        return nullptr;
    }
}

} // namespace tavrin
