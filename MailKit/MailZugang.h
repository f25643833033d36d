#pragma once

// One account's credentials: its key, the login address and the app password. Its description
// never shows the password.

#include <QString>

namespace tavrin::mail {

struct MailZugang final {
    QString konto;
    QString user;
    QString pass;

    QString description() const { return konto + QStringLiteral(" (password hidden)"); }

    bool operator==(const MailZugang&) const = default;
};

} // namespace tavrin::mail
