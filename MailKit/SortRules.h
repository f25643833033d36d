#pragma once

// Whether one mail is routine mail of a sort kind or stays in the Inbox, always with a reason the
// owner reads. The rules lean one way: a mail stays unless there is a sure sign of routine, and
// every sign that a person or a request may be behind it keeps it in the Inbox.

#include "MailKit/MailKopf.h"
#include "MailKit/MailProfile.h"
#include "MailKit/SortDecision.h"

#include <QRegularExpression>

#include <optional>

namespace tavrin::mail {

// "no sure sign of routine": the reason of a mail that no rule placed.
QString noSureSign();

// The identifier Gmail's receiving servers put first into Authentication-Results.
QString googleAuthServiceId();

// Subjects that ask for action (money, deadlines, access, failures, terms, requests).
const QRegularExpression& actionPattern();

SortDecision einsortierArt(const MailKopf& kopf, const MailProfile& profile);

// Whether the mail provably comes from the profile's own sending service: a sender address of
// the service, and Google's own Authentication-Results with DMARC and DKIM passes for it.
bool eigenerAbsenderGeprueft(const QString& von, const QString& pruefung, const MailProfile& profile);

// The address's domain reduced to its last two labels, lower case; empty without "@".
QString domainVon(const QString& address);

// The runs of letters of `text`, lower case.
QStringList worte(const QString& text);

// Whether at least `mindestens` earlier subjects share the subject's first or last three words.
bool wiederkehrend(const QString& betreff, const QStringList& frueher, int mindestens);

} // namespace tavrin::mail
