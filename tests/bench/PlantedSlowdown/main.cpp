// A benchmark whose system side is the peer's own work, or with PLANTED_SLOWDOWN set that work
// and half a second more: held to a ratio aim of 3 it meets the aim on any machine, and
// misses it by far once slowed.

#include "bench/support/BenchSupport.h"

#include <QCoreApplication>

using namespace tavrin;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool planted = qEnvironmentVariableIsSet("PLANTED_SLOWDOWN");
    const int repeats = bench::sized(3, 1);
    const double system = bench::timeShell(
        repeats, planted ? QStringLiteral("sleep 0.05; sleep 0.5") : QStringLiteral("sleep 0.05"));
    const double peer = bench::timeShell(repeats, QStringLiteral("sleep 0.05"));
    bench::report(QStringLiteral("planted_slowdown"), system, peer, QStringLiteral("the same command"),
                  bench::Aim::ratioAtMost(3));
    return 0;
}
