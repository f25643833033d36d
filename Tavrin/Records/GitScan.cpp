/*
 * Runs the git analysis of a folder and takes the fingerprint inside the analysis's callback.
 */
#include "Tavrin/Records/GitScan.h"

#include "Tavrin/Records/GitFacts.h"

namespace tavrin {

GitScan GitScan::of(const QString& folder)
{
    GitScan scan;
    scan.summary = GitFacts::analyzeGit(folder, [&] { scan.fingerprint = Fingerprint::of(folder); });
    return scan;
}

} // namespace tavrin
