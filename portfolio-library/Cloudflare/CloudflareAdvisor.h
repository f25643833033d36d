#pragma once

// Setting advice from the protection state of a zone, and of the whole account; what serves
// a DNS record; the account in numbers. Pure functions, callable from any thread.

#include "portfolio-library/Cloudflare/CloudflareAbout.h"
#include "portfolio-library/Cloudflare/CloudflareAdvice.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QString>

#include <utility>
#include <vector>

namespace tavrin::Cloudflare {

struct AdviceGroup {
    QString key; // the rule's key: "ssl", "https", …
    std::vector<Advice> items;
};

// "Cloudflare Tunnel (…)", "Cloudflare Pages (project)", "your own server 1.2.3.4", "CNAME → host", …
QString servedBy(const Record& record);
// Every record served by Cloudflare itself (Pages, Workers, Tunnels, route placeholders); false when empty.
bool cloudflareOrigin(const std::vector<Record>& records);
// The zone's advice, heaviest first, rule order within a weight.
std::vector<Advice> advice(const Zone& zone, const ZoneState& state);
// The advice of every zone that has a state: heaviest first, then by zone name.
std::vector<Advice> advice(const Snapshot& snapshot);
// By the last piece of the advice id, in order of first appearance.
std::vector<AdviceGroup> grouped(const std::vector<Advice>& advice);
About about(const Snapshot& snapshot);

} // namespace tavrin::Cloudflare
