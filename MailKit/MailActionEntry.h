#pragma once

// One line of the mail action log: everything an undo of one mail's change needs. Later lines
// with the same `id` mark the change as aborted or undone.

#include "MailKit/MailAktion.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::mail {

struct MailActionEntry {
    QString id; // upper-case UUID text, one per mail and action
    QString zeit; // ISO 8601 in UTC with whole seconds, "…Z"
    QString konto;
    qint64 uid = 0; // in All Mail when the action ran
    MailAktion aktion = MailAktion::Erledigt;
    bool warUngelesen = false; // the mail lacked "\Seen" before
    bool imEingang = false; // the mail carried "\Inbox" before
    QStringList labels; // Gmail's labels before, in the order sent
    std::optional<QString> msgid; // Gmail's message id (X-GM-MSGID)
    std::optional<bool> zurueck; // true once undone
    std::optional<bool> abgebrochen; // true when the change failed
    std::optional<QString> gruppe; // the run's id, shared by the entries of one call

    // `zeit` as a point in time; absent when it does not read.
    std::optional<QDateTime> datum() const;

    // Throws json::DecodeError for a missing required key, a wrong type or an unknown action.
    static MailActionEntry fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const MailActionEntry& other) const = default;
};

} // namespace tavrin::mail
