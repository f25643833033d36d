#pragma once

// One line of the assistant chat's transcript; the transcript lives in memory only.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

namespace tavrin {

struct ChatMessage {
    QUuid id;
    bool isUser = false; // false for answers and warnings
    QString text; // a user's message trimmed
    QDateTime at;
    QList<QUuid> referencedIds; // the local projects an answer names, in the order found

    bool operator==(const ChatMessage&) const = default;
};

} // namespace tavrin
