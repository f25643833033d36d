#pragma once

// What stands out in a Cloudflare snapshot, and the words shared by every place that shows
// the account (the MCP tool and the application's pages): shares, counts and security
// actions. Pure functions, callable from any thread.

#include "portfolio-library/Cloudflare/CloudflareErrorPath.h"
#include "portfolio-library/Cloudflare/CloudflareFinding.h"
#include "portfolio-library/Cloudflare/CloudflareFindingContract.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::Cloudflare {

// Zones with many server errors (worst first), then failing Workers (worst first), then
// quiet domains (by name).
std::vector<Finding> findings(const Snapshot& snapshot);

// What the finding asks of the user; `days` is the snapshot's period.
FindingContract contract(const Finding& finding, qint64 days);

// A share (0.075 is 7.5 %) as "under 0.1%", "7.5%" or "13%". Callers pass finite shares.
QString percent(double share);
// A count as "1.3M", "123K" or "12,345".
QString count(qint64 n);
// "blocked · your own rule": the action and its source in words, without the count.
QString describe(const Action& action);
// One sentence on what a zone's top server-error paths have in common; absent without errors.
std::optional<QString> explain(const std::vector<ErrorPath>& paths);
// The same, knowing what serves the zone: behind Pages or a Worker a time-out is the code's.
std::optional<QString> explain(const std::vector<ErrorPath>& paths, const std::vector<Record>& servedBy);

} // namespace tavrin::Cloudflare
