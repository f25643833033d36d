/*
 * Connects the phone exchange to the main registry. Both stores are attached over the same callout
 * requests, and the order store's cards are pushed into the report's feed. The registered lambdas
 * hold references to the stores, so the stores must live as long as those lambdas can be called.
 */
#include "Tavrin/Phone/Views/PhoneViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Phone/PhoneBridge.h"
#include "Tavrin/Phone/PhoneSettings.h"
#include "Tavrin/Phone/PhoneStore.h"
#include "Tavrin/Phone/RemoteOrderStore.h"
#include "Tavrin/Phone/Views/PhonePane.h"
#include "Tavrin/Phone/Views/RemoteOrderList.h"
#include "Tavrin/Rovivo/RemoteCardFeed.h"

namespace tavrin {

void registerPhoneViews(MainRegistry& registry, CalloutRequests& callouts, RemoteCardFeed& feed)
{
    PhoneStore& phone = registry.attachSlice<PhoneStore>(callouts);
    RemoteOrderStore& orders = registry.attachSlice<RemoteOrderStore>(callouts);
    // The report lists the cards; its page of the remote orders shows them as rows.
    const auto feedCards = [&orders, &feed] { feed.setCards(RemoteOrderCard::forReport(orders.remoteCards())); };
    QObject::connect(&orders, &RemoteOrderStore::cardsChanged, &feed, feedCards);
    // The signal reports later changes only, so the cards already present are handed over once
    // here.
    feedCards();
    registry.sections().add(CompositePage::RemoteOrders,
                            {0, [&orders](const QString&) -> QWidget* { return new RemoteOrderList(orders); }});
    // The lambda is no coroutine itself but passes on the store's task, so no coroutine frame
    // depends on its capture.
    registry.steps().addDailyCheck(QStringLiteral("startZurufCloudSync"),
                                   [&phone]() -> QCoro::Task<> { return phone.startWithAccount(); });
    registry.settingsPanes().add(phoneSettings::section(), [&phone] { return new PhonePane(phone); });
    registry.bridge().add(phoneBridge);
}

} // namespace tavrin
