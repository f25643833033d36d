#pragma once

// How the loaded headers group into conversations: one row per conversation, how many mails
// one has, which mail the mail page moves on to, and the conversations of demo mail, answered
// from the loaded headers and their texts alone.

#include "MailKit/AntwortBasis.h"
#include "MailKit/MailFadenEintrag.h"
#include "MailKit/MailKopf.h"
#include "MailKit/MailOverview.h"
#include "MailKit/MailVolltext.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::MailConversations {

// The first header of every conversation (account and thread), in input order; headers
// without a thread each stand alone.
std::vector<mail::MailKopf> oneRowPerConversation(const std::vector<mail::MailKopf>& koepfe);

// 1 for a header without thread; otherwise the loaded headers of its account and thread.
int mailsInConversation(const std::vector<mail::MailKopf>& koepfe, const mail::MailKopf& kopf);

// The route of the mail after the one shown ("mail:read:<konto>:<uid>") among the overview's
// answer, money and new mail, one per conversation; the one before it for the last; absent
// when the mail is not there or is alone.
std::optional<QString> neighbour(const std::vector<mail::MailKopf>& koepfe, const mail::MailOverview& overview,
                                 const QString& konto, qint64 uid);

// A demo mail's conversation, oldest first, of the members that have a text; absent when the
// mail is neither loaded nor has a text.
std::optional<QList<mail::MailFadenEintrag>> seededConversation(const std::vector<mail::MailKopf>& koepfe,
                                                                const QHash<QString, mail::MailVolltext>& texts,
                                                                const QString& konto, qint64 uid, const QDateTime& now);

// The reply basis of a demo mail: to its sender, or to a made-up address when it is not loaded.
mail::AntwortBasis seededReplyBasis(const std::vector<mail::MailKopf>& koepfe, const QString& konto, qint64 uid);

} // namespace tavrin::MailConversations
