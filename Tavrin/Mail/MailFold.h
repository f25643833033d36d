#pragma once

#include <QString>

namespace tavrin {

// One mail of a conversation as its page folds it: the header line and whether it starts open.
struct MailFold {
    qint64 uid = 0;
    QString label; // the sender, " · ", the date as the mail gives it
    bool unread = false; // the label stands in semibold
    bool open = false;

    bool operator==(const MailFold& other) const = default;
};

} // namespace tavrin
