/*
 * Lets the automation bridge hand in a spoken order, answer or undo the newest card, and read the
 * cards and the exchange from the snapshot. The actions are coroutines that work through the
 * callout requests and RemoteOrderStore, and on success they return cardSummary(). An order is
 * first stored as a callout, and its card is then started with that callout's id. The snapshot
 * functions just read, and they accept missing slices.
 */
#include "Tavrin/Phone/PhoneBridge.h"

#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Phone/PhoneStore.h"
#include "Tavrin/Phone/RemoteOrderStore.h"
#include "Tavrin/Phone/RemoteOrders.h"
#include "Tavrin/ReadModel/CalloutDraft.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/EnumText.h"
#include "portfolio-library/HandedText.h"

namespace tavrin {

namespace {

using Parameters = BridgeAction::Parameters;

// The newest card: its state, question, and its result or else its options.
QString cardSummary(const RemoteOrderStore& orders)
{
    // Without cards the text still has its three parts, so it can be split the same way.
    if (orders.remoteCards().empty())
        return QStringLiteral("- ·  · ");
    const RemoteOrderCard& card = orders.remoteCards().back();
    // A card with the options a and b and no result ends in "a|b"; a result takes their place.
    return enumToString(card.state) + QStringLiteral(" · ") + card.question() + QStringLiteral(" · ")
        + card.result.value_or(card.options().join(u'|'));
}

// A spoken order handed in as the exchange hands one in: stored as a callout, then its card.
QCoro::Task<ActionResult> remoteOrder(WibbeltStore* store, Parameters parameters)
{
    const std::optional<QString> text = ActionParameters::text(parameters, u"text"_qs);
    // Refused whole before anything reads it, as at every door.
    if (text && !handedText::fits(*text))
        co_return ActionResult::failed(CalloutText::notCapturedTooLong(*text));
    // This also catches a missing text, which the length check lets through; from here on `text`
    // has a value.
    if (!text || !RemoteOrders::parse(*text))
        co_return ActionResult::failed(u"no order verb in text"_qs);
    // Read once, so the capture time and the start of the order are measured from the same moment.
    const QDateTime now = store->now();
    const double minutes = ActionParameters::decimal(ActionParameters::text(parameters, u"minutesAgo"_qs)).value_or(0);
    CalloutDraft draft;
    draft.text = *text;
    draft.source = parameters.value(u"source"_qs, u"watch"_qs);
    draft.id = QUuid::createUuid();
    // A minutesAgo of 1.5 puts the capture 90,000 ms before now; when no number is read, it is
    // now.
    draft.capturedAt = now.addMSecs(qint64(-minutes * 60'000));
    CalloutRequests* callouts = CalloutDoor::requests(*store);
    if (!callouts)
        co_return ActionResult::failed(u"no callouts"_qs);
    std::optional<Find> callout = callouts->reading().routing().prepareZuruf(draft);
    if (!callout)
        co_return ActionResult::failed(u"empty"_qs);
    // Title and status replace what prepareZuruf gave, before storing, so that the stored callout
    // has them.
    callout->title = *text;
    callout->status = Find::Status::Reviewed;
    QCoro::Task<bool> storing = callouts->capture().storeZurufNow(*callout, false);
    // The card refers to the callout by its id, so none is started unless the callout was stored.
    if (!co_await storing)
        co_return ActionResult::failed(u"not stored"_qs);
    RemoteOrderStore& orders = store->slice<RemoteOrderStore>();
    co_await orders.startRemoteOrder(callout->id, *text, draft.source, draft.capturedAt, now);
    co_return ActionResult::ok(cardSummary(orders));
}

// Serves both answer and undo; `action` tells them apart. The newest card is the last in the list.
QCoro::Task<ActionResult> answerNewest(WibbeltStore* store, Parameters parameters, QString action)
{
    RemoteOrderStore& orders = store->slice<RemoteOrderStore>();
    if (orders.remoteCards().empty())
        co_return ActionResult::failed(u"no card"_qs);
    ZurufRequest request;
    request.id = orders.remoteCards().back().id;
    request.action = action;
    request.project = ActionParameters::text(parameters, u"choice"_qs);
    QCoro::Task<bool> answering = orders.answerRemoteCard(request, store->now());
    // The returned bool is not passed on: the caller reads from the summary how the card stands
    // afterwards.
    co_await answering;
    co_return ActionResult::ok(cardSummary(orders));
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // A plain pointer that owns nothing. The handlers keep it and run later, so the store must
    // outlive them.
    WibbeltStore* shared = &store;
    // Each one decides on the user's projects as a spoken order does.
    std::map<QString, BridgeAction> actions;
    actions.emplace(u"remoteOrder"_qs, BridgeAction{ActionClass::changesData, [shared](Parameters parameters) {
                                                        return remoteOrder(shared, std::move(parameters));
                                                    }});
    actions.emplace(u"remoteAnswer"_qs, BridgeAction{ActionClass::changesData, [shared](Parameters parameters) {
                                                         return answerNewest(shared, std::move(parameters),
                                                                             u"answer"_qs);
                                                     }});
    actions.emplace(u"remoteUndo"_qs, BridgeAction{ActionClass::changesData, [shared](Parameters parameters) {
                                                       return answerNewest(shared, std::move(parameters), u"undo"_qs);
                                                   }});
    return actions;
}

void remoteKeys(BridgeFeature::Snapshot& snapshot, const RemoteOrderStore* orders)
{
    // A missing slice counts as no cards. The "remote.last" keys are then left out rather than
    // written empty, so a reader should look at "remote.count" first.
    const std::size_t count = orders ? orders->remoteCards().size() : 0;
    snapshot[u"remote.count"_qs] = SnapshotText::number(qint64(count));
    if (count == 0)
        return;
    const RemoteOrderCard& card = orders->remoteCards().back();
    snapshot[u"remote.last.state"_qs] = enumToString(card.state);
    snapshot[u"remote.last.question"_qs] = card.question();
    snapshot[u"remote.last.options"_qs] = card.options().join(u'|');
    snapshot[u"remote.last.details"_qs] = card.details.join(u" / "_qs);
    snapshot[u"remote.last.result"_qs] = card.result.value_or(u"-"_qs);
}

void writeKeys(BridgeFeature::Snapshot& snapshot, const WibbeltStore& store, const QDateTime&)
{
    remoteKeys(snapshot, store.findSlice<RemoteOrderStore>());
    const PhoneStore* phone = store.findSlice<PhoneStore>();
    // Checked before the error is asked for, so an exchange that is off reads "aus" whatever error
    // it last had.
    if (!phone || !phone->available()) {
        snapshot[QStringLiteral("zuruf.cloud")] = QStringLiteral("aus");
        return;
    }
    snapshot[QStringLiteral("zuruf.cloud")] = phone->zurufCloudError().value_or(QStringLiteral("an"));
}

} // namespace

const BridgeFeature phoneBridge{&all, &writeKeys};

} // namespace tavrin
