#pragma once

// The ten request paths of one zone that drew the most server errors in the period.

#include "portfolio-library/Cloudflare/CloudflareApi.h"
#include "portfolio-library/Cloudflare/CloudflareErrorPath.h"

#include <QDateTime>

#include <vector>

namespace tavrin::Cloudflare {

// Checks the id, finds the token (either source). Throws FetchError.
std::vector<ErrorPath> errorPaths(const QString& zone, qint64 days, const QDateTime& now);
std::vector<ErrorPath> errorPaths(const QString& zone, qint64 days, const QDateTime& now, const Api& api);

} // namespace tavrin::Cloudflare
