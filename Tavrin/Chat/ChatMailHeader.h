#pragma once

// One mail that waits for a reply, as the chat may tell the AI of it: its header, never its text.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct ChatMailHeader {
    QString sender; // the sender's address
    QString name; // the sender's name; may be empty
    QString subject;
    QDateTime date;
    std::optional<QString> account; // the address of the account it came to, when configured

    bool operator==(const ChatMailHeader&) const = default;
};

} // namespace tavrin
