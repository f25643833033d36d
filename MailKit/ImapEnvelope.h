#pragma once

#include "MailKit/ImapAddress.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavrin::mail {

// The parts of a message envelope the library reads; date, sender, bcc and in-reply-to are
// not kept.
struct ImapEnvelope {
    std::optional<QString> subject; // encoded words decoded
    QList<ImapAddress> from;
    QList<ImapAddress> replyTo;
    QList<ImapAddress> to;
    QList<ImapAddress> cc;
    std::optional<QString> messageId; // as sent, angle brackets included

    bool operator==(const ImapEnvelope& other) const = default;
};

} // namespace tavrin::mail
