#pragma once

// What the page of one conversation shows, derived from the mails read (oldest first): the
// title, status and meta lines, the notice above the mails, one fold per mail with the ones that
// start open, and which mails a single-mail action takes out of the view.

#include "MailKit/MailAktion.h"
#include "MailKit/MailFadenEintrag.h"
#include "Tavrin/Mail/MailFold.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tavrin::MailConversationText {

// The route's own mail, else the newest; none before anything was read.
const mail::MailVolltext* shownMail(const QList<mail::MailFadenEintrag>& entries, qint64 uid);
// The oldest mail's subject ("(no subject)" for none), "Mail" before anything was read.
QString title(const QList<mail::MailFadenEintrag>& entries);
// The newest mail's date, "" before anything was read.
QString when(const QList<mail::MailFadenEintrag>& entries);
// "From <sender> · to <recipient>" for one mail, "N mails · to <recipient>" for more, of the
// shown mail; none before anything was read.
std::optional<QString> meta(const QList<mail::MailFadenEintrag>& entries, qint64 uid);
// The line above the mails: what the page did to their text, and for a conversation that the
// actions above take all of it.
QString notice(qsizetype mails);
// The unread mails, the route's own and the newest.
QSet<qint64> openAtStart(const QList<mail::MailFadenEintrag>& entries, qint64 uid);
// One fold per mail, in the order read; a header without a sender takes the text's.
QList<MailFold> folds(const QList<mail::MailFadenEintrag>& entries, const QSet<qint64>& open);
// The mails left in view after `aktion` went through on the one mail `acted`: the Trash takes
// it out, done only when it is the route's own mail `uid`.
QList<mail::MailFadenEintrag> afterOnly(const QList<mail::MailFadenEintrag>& entries, mail::MailAktion aktion,
                                        qint64 acted, qint64 uid);

} // namespace tavrin::MailConversationText
