#pragma once

// The reading side of the mail library. Each network operation is one IMAP session of its own
// in the guard's read-only mode: All Mail is opened with EXAMINE and bodies and headers are
// only peeked at, so no mail is marked as seen. Calls block (run them on the I/O pool); they
// pass on the client's failures unchanged.

#include "MailKit/AntwortBasis.h"
#include "MailKit/ImapClient.h"
#include "MailKit/ImapTransport.h"
#include "MailKit/KontoStand.h"
#include "MailKit/MailBodyNode.h"
#include "MailKit/MailEntwurf.h"
#include "MailKit/MailFadenEintrag.h"
#include "MailKit/MailKopf.h"
#include "MailKit/MailProfile.h"
#include "MailKit/MailTreffer.h"
#include "MailKit/MailVolltext.h"
#include "MailKit/MailZugang.h"
#include "MailKit/MimeMessage.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <stop_token>

namespace tavrin::mail::MailReader {

inline constexpr qsizetype maxKoepfe = 5000; // most Inbox UIDs read per account
inline constexpr qsizetype maxGesendet = 3000; // most sent-mail UIDs read per account
inline constexpr qint64 maxQuelle = 6'291'456; // most bytes of one mail's source
inline constexpr qsizetype maxFaden = 25; // most mails of one conversation read in full
inline constexpr qint64 maxFadenQuelle = 1'048'576; // most bytes of each conversation mail

// The header fields fetched for every Inbox mail; the last seven mark automated senders.
const QStringList& kopfNamen();

// Logs in and opens All Mail; throws when either fails.
void pruefen(const MailZugang& zugang, const ImapTransportFactory& connect, std::stop_token stop = {});

// The Inbox mails of the last `tage` days as header records.
KontoStand kontoLesen(const MailZugang& zugang, const MailProfile& profile, int tage,
                      const ImapTransportFactory& connect, std::stop_token stop = {});
// The same on a client that is already logged in (for runs that hold one).
KontoStand kontoLesen(ImapClient& client, const QString& konto, const MailProfile& profile, int tage);

// Gmail's raw search over All Mail: at most `max` hits (the last of the answer), newest first.
QList<MailTreffer> suche(const MailZugang& zugang, const QString& query, qsizetype max,
                         const ImapTransportFactory& connect, std::stop_token stop = {});

// One mail's full text (its first 6 MiB); ImapError::notFound when the UID gives no source.
MailVolltext lesen(const MailZugang& zugang, qint64 uid, const ImapTransportFactory& connect,
                   std::stop_token stop = {});

// The heads of the mail's conversation, oldest first, drafts left out.
QList<MailFadenKopf> fadenKoepfe(const MailZugang& zugang, qint64 uid, const ImapTransportFactory& connect,
                                 std::stop_token stop = {});

// The newest 25 mails of the conversation with their texts, oldest first, drafts left out.
QList<MailFadenEintrag> faden(const MailZugang& zugang, qint64 uid, const ImapTransportFactory& connect,
                              std::stop_token stop = {});

// The address, subject and ids of a reply, with a warning when the reply address lies in
// another domain than the sender.
AntwortBasis antwortBasis(const MailZugang& zugang, qint64 uid, const ImapTransportFactory& connect,
                          std::stop_token stop = {});

// Stores a reply draft in the account's Drafts folder (found by its flag). Nothing is sent. A
// draft that fails its checks throws MailEntwurfProblem before any connection is made.
void entwurfAblegen(const MailZugang& zugang, const MailEntwurf& entwurf, const ImapTransportFactory& connect,
                    std::stop_token stop = {});

// A parsed message as a full text: cleaned, capped, defused, with a reply prompt when the mail
// holds no login data.
MailVolltext volltext(const MimeMessage& message);

// The header record of one fetched Inbox mail.
MailKopf kopf(const ImapFetchRow& row, const QString& konto, const MailProfile& profile,
              const std::optional<QString>& kategorie, const QHash<QString, QDateTime>& zuletzt,
              const QSet<QString>& kontakte);

// The value of a header field in a header block (unfolded, first occurrence, trimmed); empty
// when the field is missing or empty. The field name matches in any letter case.
QString kopfWert(const QString& headers, const QString& name);

// Whether a body structure holds an attachment (a part marked attachment, a PDF or an invitation).
bool hatAnhang(const MailBodyNodePtr& node);

// Whether a List-Id value belongs to one of the owner's home domains.
bool listeEigen(const QString& listId, const MailProfile& profile);

// Among the owner's sent mail: written by himself, not provably by one of his sending services.
bool fennoHatGeschrieben(const QString& von, const QString& pruefung, const MailProfile& profile);

} // namespace tavrin::mail::MailReader
