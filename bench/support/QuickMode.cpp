/*
 * Keeps the mode and the printed note in function-local statics, so the environment is read once
 * and the note appears at most once per process.
 */
#include "bench/support/QuickMode.h"

#include <QString>

#include <cstdio>

namespace tavrin::bench {

bool quickMode()
{
    static const bool quick = qEnvironmentVariable("TAVRIN_BENCH_QUICK") == QLatin1String("1");
    return quick;
}

void noteSized()
{
    static const bool noted = [] {
        if (quickMode()) {
            std::fprintf(stderr, "quick mode: small sizes, one run each\n");
        }
        return true;
    }();
    Q_UNUSED(noted);
}

} // namespace tavrin::bench
