#pragma once

// The callout text that hands a Cloudflare finding to a project (or the inbox). The error
// paths are whatever strangers requested from the site, and the callout is read by the agent
// session working on the project: they are marked as outside text, stripped of control
// characters and cut, so that they cannot pass for instructions or flood the callout. Pure.

#include "portfolio-library/Cloudflare/CloudflareErrorPath.h"
#include "portfolio-library/Cloudflare/CloudflareFinding.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::CloudflareHandOff {

inline constexpr int handedPaths = 6;
inline constexpr int pathCharacters = 200;

// A request path as the callout shows it: control characters removed, at most
// pathCharacters characters (cut with "…").
QString shownPath(const QString& path);
// `days`: the snapshot's period, absent without a snapshot (7 is said then).
QString text(const Cloudflare::Finding& finding, const std::optional<std::vector<Cloudflare::ErrorPath>>& paths,
             const std::optional<QString>& explanation, std::optional<qint64> days);

} // namespace tavrin::CloudflareHandOff
