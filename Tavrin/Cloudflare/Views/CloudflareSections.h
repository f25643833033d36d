#pragma once

// Draws the sections of a Cloudflare page (CloudflareZoneSection): heading with its link or
// warning sign, paragraph, labelled rows, advice cards, ruled lines with their actions, the
// folded reasons of a finding, a button, busy mark, closing paragraph, and below them the
// page's "Open in Cloudflare" when it has an address.

#include "Tavrin/Cloudflare/CloudflareAdviceText.h"
#include "Tavrin/Cloudflare/CloudflareZoneSection.h"

#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavrin {

class CloudflareStore;
class WibbeltStore;

namespace CloudflareSections {

// A key that differs whenever what the sections show differs.
QString key(const std::vector<CloudflareZoneSection>& sections);
// `perform` gets the key of the link, line action, card or button clicked.
QWidget* build(WibbeltStore& store, const std::vector<CloudflareZoneSection>& sections,
               const std::function<void(const QString&)>& perform, const std::optional<QUrl>& dashboard);
// The actions every page shares: a project's page, a place in the Cloudflare list, the undo of
// a change. False for a key that is none of them.
bool follow(CloudflareStore& cloudflare, const QString& key);
// Labelled rows, the labels in a narrow column, the values at `points`.
QWidget* rows(const std::vector<CloudflareRow>& rows, double points);
// The folded "What this rests on".
QWidget* details(const Cloudflare::FindingContract& contract);
// `content` below a toggle titled `title`, folded at first.
QWidget* fold(const QString& title, QWidget* content);
// Asks before a change that reaches beyond the program (Return cancels); `confirmed` runs on
// the first button.
void ask(QWidget& parent, const CloudflareAdviceText::Question& question, std::function<void()> confirmed);

} // namespace CloudflareSections

} // namespace tavrin
