#pragma once

// Request paths built from parts that may come from Cloudflare's own answers (zone, account,
// ruleset and rule ids, domain names): each part is one percent-encoded path segment, so no
// answer can lead a request, and the token with it, to another path.

#include <QStringList>

namespace tavrin::Cloudflare {

// "/zones/<id>/settings/ssl" from {"zones", id, "settings", "ssl"}. Throws FetchError for a
// part that is empty, "." or "..", which a segment cannot carry.
QString apiPath(const QStringList& segments);

} // namespace tavrin::Cloudflare
