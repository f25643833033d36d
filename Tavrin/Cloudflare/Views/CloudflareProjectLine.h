#pragma once

// The "Cloudflare" block of a project's page: the zones and Workers mapped to the project, each
// with a link to its page in the Cloudflare list. Empty for a project without them; it follows
// the snapshot and the mapping while shown.

#include <QUuid>
#include <QWidget>

namespace tavrin {

class CloudflareStore;
class PartSlot;
class WibbeltStore;

class CloudflareProjectLine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudflareProjectLine)
public:
    CloudflareProjectLine(WibbeltStore& store, CloudflareStore& cloudflare, const QUuid& projectId,
                          QWidget* parent = nullptr);

private:
    void refresh();

    WibbeltStore& m_store;
    CloudflareStore& m_cloudflare;
    QUuid m_projectId;
    PartSlot* m_slot;
};

} // namespace tavrin
