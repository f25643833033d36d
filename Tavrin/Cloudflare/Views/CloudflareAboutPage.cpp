/*
 * Fills a page with text computed from the Cloudflare snapshot and puts a token field below it.
 * The constructor builds the frame once and ends with a first refresh(); after that each
 * snapshotChanged runs refresh() again. Only the heading and the sections slot are rewritten, so
 * the token field stays the same widget for the page's whole life.
 */
#include "Tavrin/Cloudflare/Views/CloudflareAboutPage.h"

#include "Tavrin/Cloudflare/CloudflareAboutText.h"
#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/Cloudflare/Views/CloudflareSections.h"
#include "Tavrin/Cloudflare/Views/CloudflareTokenField.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/PartSlot.h"

#include <QVBoxLayout>

namespace tavrin {

CloudflareAboutPage::CloudflareAboutPage(WibbeltStore& store, CloudflareStore& cloudflare, QWidget* parent)
    : QWidget(parent), m_store(store), m_cloudflare(cloudflare), m_sections(new PartSlot)
{
    setObjectName(QStringLiteral("cloudflareAboutPage"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addWidget(m_sections);
    column->addWidget(new CloudflareTokenField(cloudflare));
    m_page = new DetailPage(QString(), QStringLiteral("What Cloudflare does for you"), std::nullopt, content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PartSlot::atTop(m_page));
    connect(&cloudflare, &CloudflareStore::snapshotChanged, this, &CloudflareAboutPage::refresh);
    refresh();
}

void CloudflareAboutPage::refresh()
{
    const CloudflareAboutText::Page page = CloudflareAboutText::page(m_cloudflare.snapshot());
    m_page->setWhen(page.when);
    m_page->setTitle(page.title);
    m_page->setMeta(page.meta);
    // The builder keeps its own copy of the sections because `page` ends with this call. Keys
    // raised by these sections go to an empty function, and there is no dashboard link.
    m_sections->put(CloudflareSections::key(page.sections), [this, sections = page.sections] {
        return CloudflareSections::build(
            m_store, sections, [](const QString&) {}, std::nullopt);
    });
}

} // namespace tavrin
