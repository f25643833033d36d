#pragma once

// What other features read of mail: whether it is on and the accounts' own addresses, as the mail
// slice answers them (MailSource); without mail it reads as off with no address.

#include <QStringList>

namespace tavrin {

struct MailReading {
    bool on = false;
    // The address of every account, whether mail is on or not: they are the user's own.
    QStringList ownAddresses;

    bool operator==(const MailReading&) const = default;
};

} // namespace tavrin
