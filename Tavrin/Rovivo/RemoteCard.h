#pragma once

// What the report list reads of a remote order from the phone or the watch. The remote
// orders feature fills these from its cards; until it is there the list has none.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct RemoteCard {
    enum class State { Choosing, Pending, Done, Rejected, Expired, Failed, Undone };

    QString said; // the spoken or typed order
    QString source; // "watch", "iphone", "share", "siri", …
    QDateTime createdAt;
    State state = State::Choosing;
    std::optional<QString> result; // what was done

    // Still waiting for the user's answer.
    bool isOpen() const { return state == State::Choosing || state == State::Pending; }
    // The device an order came from: "Watch", "iPhone", "Siri"; any other source as it is.
    static QString deviceName(const QString& source);

    bool operator==(const RemoteCard&) const = default;
};

} // namespace tavrin
