#pragma once

// A project's git facts and the fingerprint that stamps them (the ScanTier::Git stamp), in the
// git rounds of the facts alone: the fingerprint's two git questions and its walk run beside
// the repository test, which would otherwise run alone, and end before the other questions
// start, so that no more git processes run at once than the facts ask side by side. Taken
// before the record is written, the fingerprint sees the folder as the facts do.

#include "Tavrin/Records/Fingerprint.h"
#include "Tavrin/Records/GitSummary.h"

#include <QString>

namespace tavrin {

struct GitScan {
    GitSummary summary;
    Fingerprint fingerprint;

    // Throws as GitFacts::analyzeGit does.
    static GitScan of(const QString& folder);
};

} // namespace tavrin
