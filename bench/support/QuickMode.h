#pragma once

// A benchmark's quick mode: with TAVRIN_BENCH_QUICK=1 in its environment (CI's pass over every
// benchmark, `scripts/run-benches --quick`) a benchmark runs once at a small size, so that one
// that no longer measures fails in seconds; its figures mean nothing then. A benchmark takes each
// size, count and number of rounds through sized(); timeBest and timeShell run once by
// themselves. The quick pass refuses a benchmark that never asked sized() (it would run at its
// full size): a new benchmark joins it by taking its sizes from here.

#include <QtGlobal>

namespace tavrin::bench {

// Whether this run is the quick one.
bool quickMode();

// Prints, once, the line that tells the quick pass the benchmark took its sizes from here (on the
// standard error: a benchmark that reads its own children's output reads their standard output).
void noteSized();

// `full` in an ordinary run, `small` in the quick mode.
template <typename Number>
Number sized(Number full, Number small)
{
    noteSized();
    return quickMode() ? small : full;
}

} // namespace tavrin::bench
