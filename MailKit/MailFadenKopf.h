#pragma once

#include <QDateTime>
#include <QString>

namespace tavrin::mail {

// The head row of one mail of a conversation.
struct MailFadenKopf {
    qint64 uid = 0;
    QString von; // the sender's display name, at most 60 UTF-16 units
    QDateTime datum;
    bool ungelesen = false;
    bool imEingang = false;

    bool operator==(const MailFadenKopf& other) const = default;
};

} // namespace tavrin::mail
