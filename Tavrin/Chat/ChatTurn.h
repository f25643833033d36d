#pragma once

// One earlier exchange of a phone chat: what was asked and what was answered.

#include <QString>

namespace tavrin {

struct ChatTurn {
    QString question;
    QString answer;

    bool operator==(const ChatTurn&) const = default;
};

} // namespace tavrin
