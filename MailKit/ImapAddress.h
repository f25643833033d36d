#pragma once

#include <QString>

namespace tavrin::mail {

// One address of an envelope: the display name (encoded words decoded, empty when absent) and
// mailbox@host.
struct ImapAddress {
    QString name;
    QString address;

    bool operator==(const ImapAddress& other) const = default;
};

} // namespace tavrin::mail
