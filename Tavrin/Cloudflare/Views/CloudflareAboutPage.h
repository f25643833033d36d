#pragma once

// The page behind the Cloudflare list's "about" entry ("cf:about"): what Cloudflare does for
// the account in five short sections with the snapshot's numbers, then the field for a token
// kept on this desktop. Updated in place.

#include <QWidget>

namespace tavrin {

class CloudflareStore;
class DetailPage;
class PartSlot;
class WibbeltStore;

class CloudflareAboutPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudflareAboutPage)
public:
    CloudflareAboutPage(WibbeltStore& store, CloudflareStore& cloudflare, QWidget* parent = nullptr);

private:
    void refresh();

    WibbeltStore& m_store;
    CloudflareStore& m_cloudflare;
    DetailPage* m_page;
    PartSlot* m_sections;
};

} // namespace tavrin
