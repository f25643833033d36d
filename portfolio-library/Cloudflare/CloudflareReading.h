#pragma once

// What the account scan takes from each of Cloudflare's answers, apart from the requests: the
// zone list, the traffic and Worker queries' data and a page of Pages projects. Answers are
// outside input: a member of the wrong type counts as missing, an id that is not of Cloudflare's
// shape is left out with a problem line, and a listing without its list throws FetchError.

#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::Cloudflare {

// The zones of the zone list, in its order; "read only the first N of M zones" when it says
// there are more.
std::vector<Zone> listedZones(const QJsonObject& listing, std::vector<QString>& problems);
// The account of the list's first zone.
std::optional<QString> listedAccount(const QJsonObject& listing, std::vector<QString>& problems);
// Requests, server errors and security actions of `zones` from the traffic query's data, whose
// blocks are named z0, z1, … after the zones' places; a zone without its block is unmeasured.
void takeTraffic(const QJsonObject& data, std::vector<Zone>& zones);
// The Worker query's rows summed per script, the most called first.
std::vector<Worker> listedWorkers(const QJsonObject& data);
// One page of the Pages project list, without the projects' own pages.dev names.
std::vector<PagesProject> listedProjects(const QJsonObject& reply);

} // namespace tavrin::Cloudflare
