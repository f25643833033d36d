#pragma once

// The zone page in words: its sections from the snapshot, the findings, the change log, the
// advice cards and what the visit read, and the questions before its three one-click changes. Pure.

#include "Tavrin/Cloudflare/CloudflareAdviceText.h"
#include "Tavrin/Cloudflare/CloudflareChange.h"
#include "Tavrin/Cloudflare/CloudflareLinksText.h"
#include "Tavrin/Cloudflare/CloudflareZoneSection.h"
#include "portfolio-library/Cloudflare/CloudflareAdvice.h"
#include "portfolio-library/Cloudflare/CloudflareChanges.h"
#include "portfolio-library/Cloudflare/CloudflareErrorPath.h"
#include "portfolio-library/Cloudflare/CloudflareFinding.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tavrin::CloudflareZoneText {

// What the page knows of the zone beside the snapshot.
struct Reading {
    const std::vector<Cloudflare::Finding>* findings = nullptr;
    qint64 days = 0;
    const std::vector<CloudflareChange>* changes = nullptr;
    const std::optional<Cloudflare::ZoneState>* state = nullptr;
    const std::optional<std::vector<Cloudflare::ErrorPath>>* paths = nullptr;
    bool loading = false;
    bool acting = false;
    const std::optional<QString>* actResult = nullptr;
    bool projectFound = false;
    // The known projects mapped to the zone, in mapping order.
    std::vector<CloudflareLinksText::Project> projects;
    // The zone's advice from the state the last scan stored, with the results of their runs.
    std::vector<Cloudflare::Advice> advice;
    // What the cards and the change log read of the slice.
    CloudflareAdviceText::Reading slice;
};

using Question = CloudflareAdviceText::Question;

inline const QString loadKey = QStringLiteral("load");
inline const QString handOffKey = QStringLiteral("handoff");

// The first finding about the zone.
const Cloudflare::Finding* finding(const Cloudflare::Zone& zone, const std::vector<Cloudflare::Finding>& findings);
std::vector<CloudflareZoneSection> sections(const Cloudflare::Zone& zone, const Reading& reading);
Question question(Cloudflare::Act what, const QString& zoneName);
// The advice of the zone: from the state the last scan stored for it; none without one.
std::vector<Cloudflare::Advice> advice(const Cloudflare::Snapshot& snapshot, const Cloudflare::Zone& zone);

} // namespace tavrin::CloudflareZoneText
