#pragma once

// The about page in words: what Cloudflare does for the account, in five short sections with
// the numbers of the snapshot. Pure.

#include "Tavrin/Cloudflare/CloudflareZoneSection.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::CloudflareAboutText {

struct Page {
    QString when;
    QString title;
    std::optional<QString> meta;
    std::vector<CloudflareZoneSection> sections;
};

Page page(const std::optional<Cloudflare::Snapshot>& snapshot);

} // namespace tavrin::CloudflareAboutText
