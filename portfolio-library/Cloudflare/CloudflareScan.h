#pragma once

// Reads the whole account into one snapshot: zones with their traffic, server errors and
// security actions, Workers, the protection state of every zone and the Pages projects. Only
// GET requests and GraphQL queries; nothing is changed.

#include "portfolio-library/Cloudflare/CloudflareApi.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QDateTime>

namespace tavrin::Cloudflare {

// Throws FetchError when no token is found or the zone list cannot be read, including an
// answer that is not Cloudflare's JSON or holds no list: no snapshot replaces the last one then.
// Every later failure becomes a problem line or an empty part.
Snapshot scan(qint64 days, const QDateTime& now);
// The same with a token already found.
Snapshot scan(qint64 days, const QDateTime& now, const Api& api, const QString& tokenSource);

// The host ending of every Pages project's own subdomain, of Workers and of Tunnels.
inline constexpr char pagesSuffix[] = ".pages.dev";
inline constexpr char workersSuffix[] = ".workers.dev";
inline constexpr char tunnelSuffix[] = ".cfargotunnel.com";
// A measured zone with at most this many requests in the window has hardly any traffic.
inline constexpr qint64 quietRequests = 49;

} // namespace tavrin::Cloudflare
