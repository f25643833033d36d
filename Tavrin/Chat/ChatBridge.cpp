#include "Tavrin/Chat/ChatBridge.h"

#include "Tavrin/Callouts/VaultSync.h"
#include "Tavrin/Chat/ChatKnowledge.h"
#include "Tavrin/Chat/RovivoChat.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

namespace tavrin::ChatBridge {

namespace {

QCoro::Task<ActionResult> chatSend(WibbeltStore* store, BridgeAction::Parameters parameters)
{
    const QString message = parameters.value(QStringLiteral("message"));
    if (message.isEmpty())
        co_return ActionResult::failed(QStringLiteral("missing parameter: message"));
    QPointer<RovivoChat> chat = &store->slice<RovivoChat>();
    const size_t before = chat->messages().size();
    co_await chat->send(message);
    if (!chat)
        co_return ActionResult::failed(QStringLiteral("the chat has gone"));
    QString reply;
    for (size_t i = before; i < chat->messages().size(); ++i) {
        if (!chat->messages()[i].isUser) {
            reply = chat->messages()[i].text;
            break;
        }
    }
    const QString references = QString::number(chat->messages().empty() ? 0
                                                                        : chat->messages().back().referencedIds.size());
    co_return ActionResult::ok(QStringLiteral("chat turn done"),
                               {{QStringLiteral("reply"), reply},
                                {QStringLiteral("references"), references},
                                {QStringLiteral("referenced"), references}});
}

const QString chatTurnRefusal = QStringLiteral("chatTurn needs the rovivotest bundle, --vault and text");

// One question to the assistant that answers the phone, without earlier turns. Its failures are
// its own reply texts, so past the guard this always succeeds. An empty text is a question too.
QCoro::Task<ActionResult> chatTurn(WibbeltStore* store, BridgeAction::Parameters parameters)
{
    if (!VaultSync::vaultRoot(store->state().config) || !parameters.contains(QStringLiteral("text")))
        co_return ActionResult::failed(chatTurnRefusal);
    QCoro::Task<QString> replying = ChatKnowledge::reply(*store, parameters.value(QStringLiteral("text")), {});
    co_return ActionResult::ok(co_await replying);
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    WibbeltStore* reached = &store;
    return {
        {QStringLiteral("chatSend"),
         {ActionClass::reads,
          [reached](BridgeAction::Parameters parameters) { return chatSend(reached, parameters); }}},
        // Guarded though it keeps nothing: the question leaves the machine for the AI provider.
        {QStringLiteral("chatTurn"),
         {ActionClass::changesData,
          [reached](BridgeAction::Parameters parameters) { return chatTurn(reached, parameters); }, chatTurnRefusal}},
    };
}

} // namespace

} // namespace tavrin::ChatBridge

namespace tavrin {

const BridgeFeature chatBridge{&ChatBridge::all, nullptr};

} // namespace tavrin
