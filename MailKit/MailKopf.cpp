/*
 * Builds a mail's id from account and UID, since UIDs of different accounts can coincide.
 */
#include "MailKit/MailKopf.h"

namespace tavrin::mail {

QString MailKopf::id() const
{
    return konto + u':' + QString::number(uid);
}

} // namespace tavrin::mail
