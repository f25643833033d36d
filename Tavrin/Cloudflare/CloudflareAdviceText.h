#pragma once

// Advice and the change log in words: an advice's card, the group page of one kind of advice
// across the zones, the questions before a change, and the log's "Just changed" section. Pure.

#include "Tavrin/Cloudflare/CloudflareCard.h"
#include "Tavrin/Cloudflare/CloudflareChange.h"
#include "Tavrin/Cloudflare/CloudflareZoneSection.h"
#include "portfolio-library/Cloudflare/CloudflareAdvice.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tavrin::CloudflareAdviceText {

inline const QString undoPrefix = QStringLiteral("undo:");
inline const QString applyPrefix = QStringLiteral("apply:");
inline const QString applyAllKey = QStringLiteral("applyAll");

struct Question {
    QString title;
    QString message;
    QString confirm;
};

// What the cards and the group page read of the slice.
struct Reading {
    const std::map<QString, QString>* results = nullptr;
    const std::map<QString, QString>* undo = nullptr;
    std::function<bool(const QString& adviceId)> running;
    bool canAct = false;
};

CloudflareCard card(const Cloudflare::Advice& advice, const Reading& reading);

// The advice of the kind `key` (the whole ending of the id after its colon), in the order of
// the account's advice; none without a snapshot.
std::vector<Cloudflare::Advice> group(const std::optional<Cloudflare::Snapshot>& snapshot, const QString& key);
// The actionable ones of a group, in order.
std::vector<Cloudflare::Advice> actionable(const std::vector<Cloudflare::Advice>& items);

struct GroupPage {
    QString when;
    QString title;
    std::optional<QString> meta;
    std::vector<CloudflareZoneSection> sections;
};
// `changes` are the log's entries of the kind; `applying` while the page's apply-all runs,
// `done` what the last one reported.
GroupPage groupPage(const std::vector<Cloudflare::Advice>& items, const std::vector<CloudflareChange>& changes,
                    const Reading& reading, bool applying, int done);

// The log's entries of the kind `key`, or of the zone `zoneId`, in log order.
std::vector<CloudflareChange> changesOfKind(const std::vector<CloudflareChange>& changes, const QString& key);
std::vector<CloudflareChange> changesOfZone(const std::vector<CloudflareChange>& changes, const QString& zoneId);
// "Just changed"; absent for no entries. "Undo" only where the slice holds the way back, and
// on no line while one of the section's undos runs.
std::optional<CloudflareZoneSection> changesSection(const std::vector<CloudflareChange>& changes,
                                                    const std::map<QString, QString>& undo,
                                                    const std::function<bool(const QString& adviceId)>& running);

Question question(const Cloudflare::Advice& advice);
Question groupQuestion(const std::vector<Cloudflare::Advice>& items);

} // namespace tavrin::CloudflareAdviceText
