#pragma once

// The Worker page in words: the Worker's problem and what it rests on, its calls and errors, and the projects it
// belongs to. Pure.

#include "Tavrin/Cloudflare/CloudflareLinksText.h"
#include "Tavrin/Cloudflare/CloudflareZoneSection.h"
#include "portfolio-library/Cloudflare/CloudflareFinding.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QString>

#include <vector>

namespace tavrin::CloudflareWorkerText {

// `days` is the snapshot's period.
std::vector<CloudflareZoneSection> sections(const Cloudflare::Worker& worker,
                                            const std::vector<Cloudflare::Finding>& findings,
                                            const std::vector<CloudflareLinksText::Project>& projects, qint64 days);

} // namespace tavrin::CloudflareWorkerText
