#pragma once

// The zone page in words: its sections from the snapshot, the findings, the change log and
// what the visit read, and the questions before its three one-click changes. Pure.

#include "Tavrin/Cloudflare/CloudflareChange.h"
#include "Tavrin/Cloudflare/CloudflareZoneSection.h"
#include "portfolio-library/Cloudflare/CloudflareAdvice.h"
#include "portfolio-library/Cloudflare/CloudflareChanges.h"
#include "portfolio-library/Cloudflare/CloudflareErrorPath.h"
#include "portfolio-library/Cloudflare/CloudflareFinding.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tavrin::CloudflareZoneText {

// What the page knows of the zone beside the snapshot.
struct Reading {
    const std::vector<Cloudflare::Finding>* findings = nullptr;
    const std::vector<CloudflareChange>* changes = nullptr;
    const std::optional<Cloudflare::ZoneState>* state = nullptr;
    const std::optional<std::vector<Cloudflare::ErrorPath>>* paths = nullptr;
    bool loading = false;
    bool acting = false;
    const std::optional<QString>* actResult = nullptr;
    bool projectFound = false;
    // The zone's advice from the state the last scan stored, with the results of their runs.
    std::vector<Cloudflare::Advice> advice;
    const std::map<QString, QString>* results = nullptr;
    std::set<QString> running;
    bool canAct = false;
};

struct Question {
    QString title;
    QString message;
    QString confirm;
};

inline const QString loadKey = QStringLiteral("load");
inline const QString handOffKey = QStringLiteral("handoff");
inline const QString undoPrefix = QStringLiteral("undo:");
inline const QString applyPrefix = QStringLiteral("apply:");

// The first finding about the zone.
const Cloudflare::Finding* finding(const Cloudflare::Zone& zone, const std::vector<Cloudflare::Finding>& findings);
std::vector<CloudflareZoneSection> sections(const Cloudflare::Zone& zone, const Reading& reading);
Question question(Cloudflare::Act what, const QString& zoneName);
// The question before an advice's change.
Question question(const Cloudflare::Advice& advice);
// The advice of the zone: from the state the last scan stored for it; none without one.
std::vector<Cloudflare::Advice> advice(const Cloudflare::Snapshot& snapshot, const Cloudflare::Zone& zone);

} // namespace tavrin::CloudflareZoneText
