#pragma once

// Another computer of the user in the exchange, as its registry entry and project list say.

#include <QDateTime>
#include <QSet>
#include <QString>

namespace tavrin {

struct OtherMac {
    QString id;
    QString name; // its host name
    QDateTime seenAt; // when it last published its project list
    QSet<QString> paths; // its project folders

    bool operator==(const OtherMac&) const = default;
};

} // namespace tavrin
