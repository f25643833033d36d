#pragma once

// The inbox buckets: which mails wait for an answer, which are notices, which can go and which
// are already answered, and which carry money or a deadline. The patterns are the library's own
// and shared with the sort rules.

#include "MailKit/Classification.h"
#include "MailKit/MailKopf.h"

#include <QRegularExpression>

namespace tavrin::mail {

// Money, deadlines, notices of termination, tax, authorities, contracts (tested on subjects).
const QRegularExpression& geldPattern();
// Machine senders: no-reply, mailer daemons, notification and newsletter addresses.
const QRegularExpression& maschinePattern();
// Calendar answers and invitations (tested on subjects).
const QRegularExpression& kalenderPattern();
// Private addresses at free-mail providers.
const QRegularExpression& freemailPattern();
// Gmail's advertising categories: promotions, social, forums.
bool istWerbung(const QString& kategorie);

// The bucket and the money mark of one record.
Classification einordnen(const MailKopf& kopf);

} // namespace tavrin::mail
