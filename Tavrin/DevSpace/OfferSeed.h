#pragma once

// Offers written by hand for the automation bridge: one per line, eight tab-separated fields
// (kind, tier 0–2, disk map area, bytes, reason to keep or empty, key, title, detail). A line
// that breaks a rule is skipped.

#include "Tavrin/DevSpace/DiskOffer.h"

#include <QString>

#include <vector>

namespace tavrin::OfferSeed {

std::vector<DiskOffer> parse(const QString& text);

} // namespace tavrin::OfferSeed
