#pragma once

// The Worker page in words: the Worker's problem, its calls and errors, and the projects it
// belongs to. Pure.

#include "Tavrin/Cloudflare/CloudflareZoneSection.h"
#include "portfolio-library/Cloudflare/CloudflareFinding.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QString>

#include <vector>

namespace tavrin::CloudflareWorkerText {

// A project the Worker is mapped to: its name and folder as shown.
struct Project {
    QString name;
    QString folder;
};

std::vector<CloudflareZoneSection> sections(const Cloudflare::Worker& worker,
                                            const std::vector<Cloudflare::Finding>& findings,
                                            const std::vector<Project>& projects);

} // namespace tavrin::CloudflareWorkerText
