#pragma once

// The rows of the Cloudflare list: without a snapshot one line (reading, the last error, or
// not read yet); with one the about entry, what stands out, the changes just made, the domains,
// the Workers (the first twelve unless all are asked for) and where the numbers come from.

#include "Tavrin/DesignKit/ListRow.h"
#include "portfolio-library/Cloudflare/CloudflareFinding.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

class CloudflareStore;

namespace CloudflareListRows {

inline constexpr int shownWorkers = 12;

// The link row that shows all Workers or fewer.
QString workersToggleKey();
std::vector<ListRow> rows(const CloudflareStore& cloudflare, bool allWorkers, const QDateTime& now);
// The route a list shown with nothing selected selects: the first finding's, else the first zone's.
std::optional<QString> firstRoute(const CloudflareStore& cloudflare);

// "1,000 requests · 0.1% errors · 12 blocked".
QString zoneLine(const Cloudflare::Zone& zone);
QString workerLine(const Cloudflare::Worker& worker);
// "cf:worker:" for a Worker's errors, else "cf:zone:", and the finding's subject.
QString route(const Cloudflare::Finding& finding);
QString footer(const Cloudflare::Snapshot& snapshot, const QDateTime& now);

} // namespace CloudflareListRows

} // namespace tavrin
