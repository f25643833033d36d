/*
 * Shows one project's Cloudflare zones and Workers as a single section and hides itself when there
 * is nothing to show. refresh() asks the store for the project's parts, turns them into at most
 * one section and puts it into the slot. It runs once at construction and again when the snapshot
 * or the mapping changes.
 */
#include "Tavrin/Cloudflare/Views/CloudflareProjectLine.h"

#include "Tavrin/Cloudflare/CloudflareLinksText.h"
#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/Cloudflare/Views/CloudflareSections.h"
#include "Tavrin/DesignKit/PartSlot.h"

#include <QVBoxLayout>

namespace tavrin {

CloudflareProjectLine::CloudflareProjectLine(WibbeltStore& store, CloudflareStore& cloudflare, const QUuid& projectId,
                                             QWidget* parent)
    : QWidget(parent), m_store(store), m_cloudflare(cloudflare), m_projectId(projectId), m_slot(new PartSlot)
{
    setObjectName(QStringLiteral("cloudflareProjectLine"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    connect(&cloudflare, &CloudflareStore::snapshotChanged, this, &CloudflareProjectLine::refresh);
    connect(&cloudflare, &CloudflareStore::mappingChanged, this, &CloudflareProjectLine::refresh);
    refresh();
}

void CloudflareProjectLine::refresh()
{
    const auto [zones, workers] = m_cloudflare.parts(m_projectId);
    const std::optional<CloudflareZoneSection> line = CloudflareLinksText::projectLine(zones, workers);
    if (!line) {
        // Takes no room on the page until the account serves the project.
        hide();
        // The slot gets an empty part as well, in place of links built for an earlier mapping.
        m_slot->put(QStringLiteral("none"), [] { return nullptr; });
        return;
    }
    // Without a parent, show() would open the block as a window of its own.
    if (isHidden() && parentWidget())
        show();
    // The click callback captures the store rather than `this`, so it doesn't depend on the block.
    CloudflareStore* cloudflare = &m_cloudflare;
    m_slot->put(CloudflareSections::key({*line}), [this, cloudflare, sections = std::vector{*line}] {
        return CloudflareSections::build(
            m_store, sections, [cloudflare](const QString& key) { CloudflareSections::follow(*cloudflare, key); },
            std::nullopt);
    });
}

} // namespace tavrin
