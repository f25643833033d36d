#pragma once

// The owner as the sort rules see him: his account addresses, his own mail domains, and the
// built-in entry of his own sending service when one of his accounts lies in its domain.

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::mail {

struct MailProfile final {
    // One own sending service: its domain, sender addresses, DKIM selector and routine header.
    struct OwnServices final {
        QString domain;
        QStringList senders;
        QString dkimSelector;
        QString routineHeader;

        bool operator==(const OwnServices&) const = default;
    };

    QStringList addresses;
    QStringList homeDomains;
    std::optional<OwnServices> services;

    // The built-in entry of the owner's own sending service.
    static OwnServices harniskServices();

    static MailProfile fromAccounts(const QStringList& accounts);

    // Whether `address` lies in one of the home domains or a subdomain of one.
    bool istEigeneDomain(const QString& address) const;

    bool operator==(const MailProfile&) const = default;
};

} // namespace tavrin::mail
