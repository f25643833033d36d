#pragma once

// The assistant chat over the whole portfolio: the transcript, whether a turn runs, and the
// line that sums up what the assistant knows. Each conversation has a driver chosen by the AI
// provider the store holds (Claude Code, an ACP agent, or any provider without memory); a
// failed turn drops it, so the next turn starts a new conversation over fresh knowledge. The
// transcript is kept in memory only. GUI thread; the drivers block and run on the I/O pool.

#include "Tavrin/Chat/ChatMessage.h"
#include "Tavrin/Chat/ChatPeers.h"
#include "common/StatusText.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>
#include <vector>

namespace tavrin {

class RovivoChatDriver;
class WibbeltStore;

class RovivoChat final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RovivoChat)

public:
    static inline const QString noProvider = statusText::failure(
        QStringLiteral("No AI provider set up — check Settings."));

    explicit RovivoChat(WibbeltStore& store);
    ~RovivoChat() override;

    const std::vector<ChatMessage>& messages() const { return m_messages; }
    void setMessages(std::vector<ChatMessage> messages);
    bool isThinking() const { return m_thinking; }
    const QString& knowledgeLine() const { return m_knowledgeLine; }
    const QString& systemTurn() const { return m_systemTurn; }
    bool hasDriver() const { return m_driver != nullptr; }
    // What it asks of the lifecycle and the analyses, set by the assembly.
    ChatPeers& peers() { return m_peers; }

    // One turn; a blank message or one sent while a turn runs changes nothing.
    QCoro::Task<> send(QString text);
    // Drops the conversation and builds the knowledge and a driver anew; returns at once.
    void refreshKnowledge();
    QCoro::Task<> bootstrap();

Q_SIGNALS:
    void messagesChanged();
    void thinkingChanged();
    void knowledgeChanged();

private:
    void append(bool isUser, QString text, QList<QUuid> referenced = {});
    void setThinking(bool thinking);
    std::shared_ptr<RovivoChatDriver> driverFor(const QString& model) const;

    WibbeltStore& m_store;
    std::vector<ChatMessage> m_messages;
    bool m_thinking = false;
    QString m_knowledgeLine = QStringLiteral("Building knowledge…");
    QString m_systemTurn;
    std::shared_ptr<RovivoChatDriver> m_driver;
    ChatPeers m_peers;
};

} // namespace tavrin
