#pragma once

// The last message the user sent to one session, and how far it got.

#include <QDateTime>
#include <QString>

namespace tavrin {

struct SessionSend {
    struct State {
        // relayed: the messenger says it delivered the message, but its output does not show
        // the words it passed on, so "sent as typed" cannot be confirmed.
        enum class Kind { sending, sent, relayed, failed };

        Kind kind = Kind::sending;
        QString reason; // why it failed; empty otherwise

        static State failed(QString why) { return {Kind::failed, std::move(why)}; }
        bool operator==(const State&) const = default;
    };

    QString text; // trimmed
    QDateTime sentAt;
    State state;

    bool operator==(const SessionSend&) const = default;
};

} // namespace tavrin
