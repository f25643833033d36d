// Installs the kit's crash capture on the log named first, then dies the way named second.
// "chained" and "chained-exception" first install crash writers of their own, which the kit's must
// hand over to: they print "earlier writer ran" or "earlier terminate ran" and die by the signal.

#include "QuillonKit/Crash/CrashHandler.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <unistd.h>

namespace {

void earlierWriter(int signal)
{
    const char text[] = "earlier writer ran\n";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, text, sizeof text - 1);
    std::signal(signal, SIG_DFL);
    raise(signal);
}

[[noreturn]] void earlierTerminate()
{
    const char text[] = "earlier terminate ran\n";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, text, sizeof text - 1);
    std::abort();
}

volatile int* nowhere = nullptr;

} // namespace

// The store through a null pointer must reach the processor and fault, not stop at the undefined
// behaviour sanitizer's check before it.
__attribute__((no_sanitize("null"))) int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string mode = argv[2];
    if (mode.starts_with("chained")) {
        std::signal(SIGSEGV, &earlierWriter);
        std::set_terminate(&earlierTerminate);
    }
    if (!tavrin::quillon::crashhandler::install(QString::fromLocal8Bit(argv[1])))
        return 3;
    if (mode == "segv" || mode == "chained")
        *nowhere = 1;
    if (mode == "abort")
        std::abort();
    if (mode == "exception")
        throw std::runtime_error("reason\twith a tab\nand a line feed");
    if (mode == "chained-exception")
        throw std::logic_error("chained");
    return 4;
}
