#pragma once

// The credentials of one mail account. Its text form names the account only: the login name
// and the app password never appear in it.

#include <QDebug>
#include <QString>

namespace tavrin::mail {

struct MailZugang {
    QString konto; // the account as the rest of the system names it
    QString user; // the login name sent with LOGIN
    QString pass; // the app password sent with LOGIN

    QString description() const { return konto + QStringLiteral(" (password hidden)"); }
};

inline QDebug operator<<(QDebug debug, const MailZugang& zugang)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << zugang.description();
    return debug;
}

} // namespace tavrin::mail
