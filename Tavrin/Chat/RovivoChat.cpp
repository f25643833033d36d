/*
 * Runs a chat turn from the typed text to the stored answer. bootstrap() writes the system turn
 * from the store's cached folders and the remote repositories, waits for the provider and picks a
 * driver; send() uses that driver, or awaits bootstrap() first when there is none. m_thinking
 * admits one turn at a time, and an empty m_driver makes the next turn start afresh. After an
 * await, both check that the object still lives before they touch a member.
 */
#include "Tavrin/Chat/RovivoChat.h"

#include "Tavrin/AI/ACPBridge.h"
#include "Tavrin/AI/ClaudeBridge.h"
#include "Tavrin/AI/ClaudeChatDriver.h"
#include "Tavrin/Chat/ACPChatDriver.h"
#include "Tavrin/Chat/ChatSystemTurn.h"
#include "Tavrin/Chat/RovivoKnowledge.h"
#include "Tavrin/Chat/StatelessChatDriver.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"

#include <QPointer>

namespace tavrin {

namespace {

// Holds the task in its own coroutine frame until it ends, so a caller that is no coroutine can
// start it and go on.
QCoro::Task<> detached(QCoro::Task<> task)
{
    co_await std::move(task);
}

} // namespace

RovivoChat::RovivoChat(WibbeltStore& store) : m_store(store)
{
}

RovivoChat::~RovivoChat() = default;

void RovivoChat::setMessages(std::vector<ChatMessage> messages)
{
    if (messages == m_messages)
        return;
    m_messages = std::move(messages);
    Q_EMIT messagesChanged();
}

void RovivoChat::append(bool isUser, QString text, QList<QUuid> referenced)
{
    m_messages.push_back({QUuid::createUuid(), isUser, std::move(text), m_store.now(), std::move(referenced)});
    Q_EMIT messagesChanged();
}

void RovivoChat::setThinking(bool thinking)
{
    if (m_thinking == thinking)
        return;
    m_thinking = thinking;
    Q_EMIT thinkingChanged();
}

std::shared_ptr<RovivoChatDriver> RovivoChat::driverFor(const QString& model) const
{
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    if (!provider)
        return nullptr;
    // The two special bridges are tried first because the fallback below accepts any provider.
    if (const auto claude = std::dynamic_pointer_cast<ClaudeBridge>(provider))
        return std::make_shared<ClaudeChatDriver>(claude->claudePath(), model, m_systemTurn, std::nullopt, 600);
    if (const auto acp = std::dynamic_pointer_cast<ACPBridge>(provider))
        return std::make_shared<ACPChatDriver>(acp, model, m_systemTurn);
    // The shared pointer in the capture keeps the provider alive as long as the driver that calls
    // it.
    auto complete = [provider, model](const QString& prompt, std::stop_token stop) {
        return provider->complete(prompt, model, std::move(stop));
    };
    return std::make_shared<StatelessChatDriver>(std::move(complete), m_systemTurn);
}

QCoro::Task<> RovivoChat::bootstrap()
{
    // The rows below are a reference into the store, read only before the await, since the store
    // may change during it.
    QPointer self(this);
    const std::vector<FolderCache>& rows = m_store.state().cachedFolders;
    const std::vector<GitHubRepo> remote = m_peers.remoteOnlyRepos ? m_peers.remoteOnlyRepos()
                                                                   : std::vector<GitHubRepo>{};
    m_systemTurn = chatSystemTurn::text(
        chatSystemTurn::personaName(m_store.state().config.assistantName), qsizetype(rows.size()),
        RovivoKnowledge::portfolioTable(rows), qsizetype(remote.size()),
        RovivoKnowledge::remoteBlock(remote, RovivoKnowledge::remoteCap, m_store.now()));
    const QString line = chatSystemTurn::knowledgeLine(qsizetype(rows.size()), qsizetype(remote.size()));
    if (line != m_knowledgeLine) {
        m_knowledgeLine = line;
        Q_EMIT knowledgeChanged();
    }
    co_await m_store.setupProvider();
    if (!self)
        co_return;
    m_driver = driverFor(ScanStore::modelFor(m_store.state().config, true));
    if (!m_driver)
        append(false, noProvider);
}

void RovivoChat::refreshKnowledge()
{
    m_driver.reset();
    detached(bootstrap());
}

QCoro::Task<> RovivoChat::send(QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || m_thinking)
        co_return;
    QPointer self(this);
    // Nothing is awaited before the flag is set, so a second send cannot slip past the check
    // above.
    append(true, trimmed);
    setThinking(true);
    if (!m_driver) {
        co_await bootstrap();
        if (!self)
            co_return;
        // bootstrap() has already put the message about the missing provider into the transcript.
        if (!m_driver) {
            setThinking(false);
            co_return;
        }
    }
    // The turn keeps its driver even when a refresh replaces it meanwhile.
    const std::shared_ptr<RovivoChatDriver> driver = m_driver;
    // Captures the driver and the text but not this, so the turn can finish on the pool even if
    // the chat is destroyed meanwhile.
    const std::function<QString()> turn = [driver, trimmed] { return driver->send(trimmed, {}); };
    QString answer;
    std::optional<QString> failure;
    try {
        answer = co_await runOnIoPool(turn);
    } catch (const std::exception& error) {
        // The failure is only noted here, because no member may be touched before the check of
        // self.
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (!failure) {
        QList<QUuid> referenced;
        for (const FolderCache& row : RovivoKnowledge::referencedProjects(answer, m_store.state().cachedFolders))
            referenced << row.id;
        append(false, answer, std::move(referenced));
    } else {
        // Without a driver the next send() goes through bootstrap() and gets a new conversation.
        m_driver.reset();
        append(false,
               statusText::failure(QStringLiteral("That didn’t work: ") + *failure)
                   + QStringLiteral("\nTry again in a moment — I’m rebuilding the connection."));
    }
    setThinking(false);
}

} // namespace tavrin
