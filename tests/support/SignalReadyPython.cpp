/*
 * Puts the caller's set-up code between the making of a wake-up pipe and a loop that waits on it.
 */
#include "tests/support/SignalReadyPython.h"

namespace tavrin::test {

QString signalReadyPython(const QString& setup)
{
    // Python refuses a blocking descriptor for set_wakeup_fd(). Each turn of the loop waits only
    // for what is left of the 120 s.
    return QStringLiteral("import os, select, signal, sys, time\n"
                          "wake, woken = os.pipe()\n"
                          "os.set_blocking(woken, False)\n"
                          "signal.set_wakeup_fd(woken)\n")
        + setup
        + QStringLiteral("\nprint('ready', flush=True)\n"
                         "end = time.monotonic() + 120\n"
                         "while time.monotonic() < end:\n"
                         "    if select.select([wake], [], [], max(0, end - time.monotonic()))[0]:\n"
                         "        os.read(wake, 512)\n");
}

} // namespace tavrin::test
