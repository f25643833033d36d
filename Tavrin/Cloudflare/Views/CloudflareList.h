#pragma once

// The Cloudflare list of the main window: the account overview of CloudflareListRows. Follows
// the slice's snapshot, scan and change log and the selection; when nothing is selected it
// selects the first finding's page, else the first zone's.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Store/StoreAspect.h"

namespace tavrin {

class CloudflareStore;
class WibbeltStore;

class CloudflareList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudflareList)

public:
    CloudflareList(WibbeltStore& store, CloudflareStore& cloudflare, QWidget* parent = nullptr);

    QStringList texts() const { return rows().texts(); }
    void refresh();

private:
    void storeChanged(StoreAspects aspects);
    void runAction(const QString& key, const QString& action);

    CloudflareStore& m_cloudflare;
    bool m_allWorkers = false;
};

} // namespace tavrin
