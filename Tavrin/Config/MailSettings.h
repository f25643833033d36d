#pragma once

// The mail switches and Gmail accounts, kept in the configuration's "mail". Decoding is
// tolerant key by key, so a damaged entry costs only itself; app passwords never live here.

#include "common/Json.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavrin {

struct MailSettings {
    struct Account {
        QString konto; // four lower-case hex digits; names the Keychain item and the header cache
        QString address;
        QString name;
        bool aiAllowed = false;
        bool agentsAllowed = false;
        bool actionsAllowed = true;

        // Throws json::DecodeError when "konto" or "address" is not a string.
        static Account fromJson(const QJsonValue& value);
        QJsonObject toJson() const;

        bool operator==(const Account&) const = default;
    };

    bool enabled = false;
    std::vector<Account> accounts;
    QStringList aiOffDomains;

    // Throws json::DecodeError only when the value is not an object. An account that does not
    // decode is dropped and reported to onDrop (key "accounts[i]").
    static MailSettings fromJson(const QJsonValue& value, const json::DropHandler& onDrop = {});
    QJsonObject toJson() const;

    bool operator==(const MailSettings&) const = default;
};

} // namespace tavrin
