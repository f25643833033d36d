// Configures the run-time kit under the HOME it is given, prints "configured", and dies the way
// its one argument names: a bad memory access, abort(), an uncaught exception, or a stack
// overflow (recorded from the alternate signal stack).

#include "HarniskRunApp/HarniskRunApp.h"

#include <QCoreApplication>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

int recurse(int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    if (depth < 0) // never: keeps the recursion from being seen as endless
        return 0;
    return recurse(depth + 1) + frame[0];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    QCoreApplication application(argc, argv);
    tavrin::runapp::HarniskRunApp::configure({});
    std::puts("configured");
    std::fflush(stdout);
    const char* mode = argv[1];
    if (std::strcmp(mode, "segv") == 0) {
        // Not null: UBSan (the asan preset) would catch a null store before it faults.
        volatile int* volatile nowhere = reinterpret_cast<int*>(std::uintptr_t(16));
        *nowhere = 1;
    } else if (std::strcmp(mode, "abort") == 0) {
        std::abort();
    } else if (std::strcmp(mode, "exception") == 0) {
        throw std::runtime_error("deliberate failure");
    } else if (std::strcmp(mode, "overflow") == 0) {
        return recurse(0);
    }
    return 3;
}
