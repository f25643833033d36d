/*
 * Shows the store's cards as a column of rows, rebuilt completely at construction and on each
 * cardsChanged signal.
 */
#include "Tavrin/Phone/Views/RemoteOrderList.h"

#include "Tavrin/Phone/RemoteOrderStore.h"
#include "Tavrin/Phone/Views/RemoteOrderRow.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrin {

RemoteOrderList::RemoteOrderList(RemoteOrderStore& orders, QWidget* parent)
    : QWidget(parent), m_orders(orders), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    connect(&orders, &RemoteOrderStore::cardsChanged, this, &RemoteOrderList::refresh);
    refresh();
}

void RemoteOrderList::refresh()
{
    // takeAt hands over the layout item, and deleting that item does not delete its widget, so
    // both are deleted here.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QPointer<RemoteOrderStore> orders(&m_orders);
    const std::vector<RemoteOrderCard>& cards = m_orders.remoteCards();
    // Walking backwards puts the last card of the store's vector on top.
    for (auto card = cards.rbegin(); card != cards.rend(); ++card)
        m_layout->addWidget(new RemoteOrderRow(*card, [orders](const QUuid& id) {
            if (orders)
                orders->undoRemoteCard(id);
        }));
}

} // namespace tavrin
