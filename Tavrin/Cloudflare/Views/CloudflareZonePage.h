#pragma once

// The page of one zone ("cf:zone:<id>"): what the snapshot knows of it, its live protection
// with the three one-click changes behind a question, the error paths on request, its changes
// with their undo, the hand-off of its finding and its page in the Cloudflare dashboard. Built
// once per route; its sections change in place as the slice and the visit answer.

#include "Tavrin/Cloudflare/CloudflareZoneText.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class CloudflareStore;
class CloudflareZoneVisit;
class DetailPage;
class PartSlot;
class WibbeltStore;

class CloudflareZonePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudflareZonePage)

public:
    CloudflareZonePage(WibbeltStore& store, CloudflareStore& cloudflare, const QString& zoneId,
                       QWidget* parent = nullptr);

private:
    // What the page reads of the slice and the visit.
    CloudflareZoneText::Reading read(const Cloudflare::Zone& zone) const;
    void refresh();
    QWidget* buildSections();
    void perform(const QString& key);
    void handOff();
    void ask(const CloudflareZoneText::Question& question, std::function<void()> confirmed);
    void applyAdvice(const Cloudflare::Zone& zone, const QString& adviceId);
    // The folder of the first project on the zone, when it is known.
    std::optional<QString> projectPath() const;

    WibbeltStore& m_store;
    CloudflareStore& m_cloudflare;
    CloudflareZoneVisit* m_visit;
    DetailPage* m_page;
    PartSlot* m_sections;
};

} // namespace tavrin
