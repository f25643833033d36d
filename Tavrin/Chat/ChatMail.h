#pragma once

// How the chat learns which mail waits for a reply: handed in by the mail feature's
// registration, since mail stands further down. Without it the chat knows no mail.

#include "Tavrin/Chat/ChatMailHeader.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class WibbeltStore;

class ChatMail final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatMail)

public:
    // The headers that wait for a reply and may go to the AI, newest first, read again first
    // when the last read is old; none when the AI is off for every mail account.
    using Waiting = std::function<QCoro::Task<std::optional<std::vector<ChatMailHeader>>>()>;

    // `readDays`: how many days back the headers are read.
    ChatMail(WibbeltStore& store, Waiting waiting, int readDays);

    const Waiting& waiting() const { return m_waiting; }
    int readDays() const { return m_readDays; }

private:
    Waiting m_waiting;
    int m_readDays;
};

} // namespace tavrin
