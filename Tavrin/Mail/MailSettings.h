#pragma once

// The mail switches and Gmail accounts, kept in the configuration's "mail" block, which the
// configuration holds as it was read and only mail decodes, through its field table. Decoding is
// tolerant key by key, so a damaged entry costs only itself; keys this build does not know are
// kept and written back; app passwords never live here.

#include "Tavrin/Config/WibbeltConfig.h"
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
        // The members this build does not name, written back as they were read.
        QJsonObject others;

        // Throws json::DecodeError when "konto" or "address" is not a string.
        static Account fromJson(const QJsonValue& value);
        QJsonObject toJson() const;

        bool operator==(const Account&) const = default;
    };

    bool enabled = false;
    std::vector<Account> accounts;
    QStringList aiOffDomains;
    // The members of the block this build does not name, written back as they were read.
    QJsonObject others;

    // Throws json::DecodeError only when the value is not an object. An account that does not
    // decode is dropped and reported to onDrop (key "accounts[i]").
    static MailSettings fromJson(const QJsonValue& value, const json::DropHandler& onDrop = {});
    QJsonObject toJson() const;

    // The configuration's mail block; off, with no account, when it has none.
    static MailSettings of(const WibbeltConfig& config);
    // Makes these settings the configuration's mail block.
    void writeTo(WibbeltConfig& config) const;

    bool operator==(const MailSettings&) const = default;
};

} // namespace tavrin
