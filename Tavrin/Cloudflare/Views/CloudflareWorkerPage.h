#pragma once

// The page of one Worker ("cf:worker:<name>"): its problem, its calls and errors in the
// snapshot's period, the project that deploys it and its page in the Cloudflare dashboard.
// Follows the slice's snapshot and mapping.

#include <QWidget>

namespace tavrin {

class CloudflareStore;
class DetailPage;
class PartSlot;
class WibbeltStore;

class CloudflareWorkerPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudflareWorkerPage)

public:
    CloudflareWorkerPage(WibbeltStore& store, CloudflareStore& cloudflare, QString name, QWidget* parent = nullptr);

private:
    void refresh();

    WibbeltStore& m_store;
    CloudflareStore& m_cloudflare;
    QString m_name;
    DetailPage* m_page;
    PartSlot* m_sections;
};

} // namespace tavrin
