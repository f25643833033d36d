#pragma once

// The page of a report entry (BerichtPageText): the weekly report's lines, the portfolio
// summary with the way to the portfolio knowledge, the quarterly notices, the remote orders'
// explanation, or the background service's last runs, budget and the way to its settings. It
// reads the configuration afresh whenever it changes.

#include "Tavrin/Rovivo/BerichtPageText.h"
#include "Tavrin/Store/StoreAspect.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace tavrin {

class WibbeltStore;

class BerichtPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BerichtPage)

public:
    // New widgets the features add to a page, in order.
    using Sections = std::function<std::vector<QWidget*>()>;

    // `kind` is the route's rest after "bericht:"; the remote orders' page shows `remoteOrders`.
    BerichtPage(WibbeltStore& store, QString kind, Sections remoteOrders = {}, QWidget* parent = nullptr);

    void refresh();

private:
    QWidget* content(BerichtPageText::Kind kind, const QDateTime& now) const;
    QWidget* serviceContent(const QDateTime& now) const;

    WibbeltStore& m_store;
    QString m_kind;
    Sections m_remoteOrders;
    QVBoxLayout* m_layout;
};

} // namespace tavrin
