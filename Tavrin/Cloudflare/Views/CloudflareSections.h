#pragma once

// Draws the sections of a Cloudflare page (CloudflareZoneSection): heading with its link,
// paragraph, ruled lines with their actions, busy mark, closing paragraph, and below them the
// page's "Open in Cloudflare" when it has an address.

#include "Tavrin/Cloudflare/CloudflareZoneSection.h"

#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavrin {

class WibbeltStore;

namespace CloudflareSections {

// A key that differs whenever what the sections show differs.
QString key(const std::vector<CloudflareZoneSection>& sections);
// `perform` gets the key of the link or line action clicked.
QWidget* build(WibbeltStore& store, const std::vector<CloudflareZoneSection>& sections,
               const std::function<void(const QString&)>& perform, const std::optional<QUrl>& dashboard);

} // namespace CloudflareSections

} // namespace tavrin
