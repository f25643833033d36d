#pragma once

// The texts of the mail list's rows: the mail date every mail page shows, subjects, the
// subtitles of mails, hits and sender groups, and the account suffix that tells accounts apart.

#include "MailKit/MailKopf.h"
#include "MailKit/MailTreffer.h"
#include "MailKit/SenderGruppe.h"
#include "Tavrin/Mail/MailSettings.h"

#include "MailKit/MailActionEntry.h"
#include "MailKit/MailFadenEintrag.h"
#include <QDateTime>

#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace tavrin::MailListText {

// "Nov 9, 2026 at 10:12 AM" in the local time zone, in English whatever the user's language.
QString mailDay(const QDateTime& date);
// The subject, or "(no subject)".
QString title(const QString& betreff);
// " · " and the local part of the account's address while more than one account is set up.
QString accountSuffix(const MailSettings& settings, const QString& konto);
// "★ " for a known sender, the sender, " · ", the date, " · N mails" from two on, the suffix.
QString mailSubtitle(const mail::MailKopf& kopf, int mailsInConversation, const QString& suffix);
QString hitSubtitle(const mail::MailTreffer& hit, const QString& suffix);
// "4 mails, 2 unread, last " and the date.
QString senderSubtitle(const mail::SenderGruppe& group);
// "N hits, newest first", or "No hit".
QString hitsHeading(qsizetype count);

// The conversations ("konto/thread") with an unread mail, and whether a header counts as unread.
QSet<QString> unreadConversations(const std::vector<mail::MailKopf>& koepfe);
bool looksUnread(const mail::MailKopf& kopf, const QSet<QString>& unread);

// The loaded mails of exactly this sender, newest first (equal dates keep their order), and the
// sender page's line "3 mails. Headers only until you open one."
std::vector<mail::MailKopf> fromSender(const std::vector<mail::MailKopf>& koepfe, const QString& address);
QString senderMeta(std::size_t count);

// The question before a whole conversation goes to the Trash: "Move N mails to Gmail’s Trash?",
// and what it names: the last ten mails by sender and day, and how undo brings them back.
QString trashQuestion(const QList<mail::MailFadenKopf>& heads);
QString trashDetails(const QList<mail::MailFadenKopf>& heads);
// The list's line of the last action: "In Gmail’s Trash: " or "Done: ", "N mails, " from two on,
// and the subject.
QString actionLine(const QList<mail::MailActionEntry>& entries, const QString& title);

} // namespace tavrin::MailListText
