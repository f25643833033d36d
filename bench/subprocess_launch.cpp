// 1,000 runs of /bin/true through the gated runner against the same loop in a shell.
// Rounds alternate between the two so that a change in machine load hits both alike.

#include "bench/support/BenchSupport.h"
#include "common/ProcessRunner.h"

#include <algorithm>
#include <limits>

namespace {

const int runs = tavrin::bench::sized(1000, 20);
const int rounds = tavrin::bench::sized(5, 1);

void launchTrueRepeatedly()
{
    for (int i = 0; i < runs; ++i) {
        const auto result = tavrin::ProcessRunner::run({.program = QStringLiteral("/bin/true"), .gated = true});
        if (!result.succeeded())
            tavrin::bench::fail(QStringLiteral("/bin/true failed"));
    }
}

} // namespace

int main()
{
    using namespace tavrin;
    bench::header(
        QStringLiteral(
            "subprocess_launch: 1,000 runs of /bin/true through the gated runner (a gate permit, pipes for the three "
            "streams, its own process group, output collected) against the same 1,000 in a /bin/sh loop (fork, exec, "
            "wait; the shell's own start counted); each run's status is checked on both sides; rounds alternate, best "
            "of %1 each")
            .arg(rounds));
    // Each run is checked on both sides: the loop ends with a failure at the first one that fails.
    const QString loop = QStringLiteral("i=0; while [ $i -lt 1000 ]; do /bin/true || exit 1; i=$((i+1)); done");
    double system = std::numeric_limits<double>::max();
    double peer = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round) {
        system = std::min(system, bench::timeBest(1, launchTrueRepeatedly));
        peer = std::min(peer, bench::timeShell(1, loop));
    }
    bench::report(QStringLiteral("subprocess_launch (1,000 x /bin/true)"), system, peer,
                  QStringLiteral("the same loop in /bin/sh"), bench::Aim::ratioAtMost(1.00));
    return 0;
}
