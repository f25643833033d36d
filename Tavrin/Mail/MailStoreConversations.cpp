/*
 * Answers each request from one of two sources. While the shown state is seeded, headers and texts
 * already in memory are used; otherwise a mail library call is wrapped in a lambda and handed to
 * onAccount, which fetches the account's access and runs the lambda on the I/O pool. The joined
 * conversation text builds on readConversation in both cases, the heads only for seeded mail. An
 * answer that is not there travels as an exception through the awaited task, not as an empty
 * value. The conversation count and the neighbour are worked out at once from the headers shown.
 */
#include "Tavrin/Mail/MailStoreConversations.h"

// The mail slice's conversations and drafts: one mail, a conversation, a reply's basis and
// the draft, each over a connection of its own.

#include "MailKit/ImapError.h"
#include "MailKit/MailReader.h"
#include "Tavrin/Mail/MailConversations.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

namespace tavrin {

using mail::MailKopf;
using mail::MailZugang;

// T is the result of the library call and becomes the result of the task. An exception thrown
// while getting the access or inside the call surfaces where the caller awaits.
template <typename T>
QCoro::Task<T> MailStoreConversations::onAccount(
    QString konto, std::function<T(const MailZugang&, const mail::ImapTransportFactory&, std::stop_token)> call)
{
    QCoro::Task<MailZugang> access = m_calls.accessFor(konto);
    const MailZugang zugang = co_await access;
    // The job owns copies of the access, the call, the connection factory and the stop token, so
    // it reads no member of this object from a pool thread.
    const std::function<T()> job = [zugang, call = std::move(call), connect = m_calls.setup().connect,
                                    stop = m_calls.stop()] { return call(zugang, connect, stop); };
    co_return co_await runOnIoPool(job);
}

QCoro::Task<mail::MailVolltext> MailStoreConversations::readOne(QString konto, qint64 uid)
{
    if (m_shown.seeded) {
        // The key is the account, a colon and the uid: account "work" with uid 42 looks up
        // "work:42". The texts handed to seedTexts must be keyed in the same form or they are not
        // found.
        const auto text = m_seededText.constFind(konto + QLatin1Char(':') + QString::number(uid));
        if (text == m_seededText.constEnd())
            throw mail::ImapError::notFound();
        co_return *text;
    }
    QCoro::Task<mail::MailVolltext> reading = onAccount<mail::MailVolltext>(
        konto, [uid](const MailZugang& zugang, const mail::ImapTransportFactory& connect, std::stop_token stop) {
            return mail::MailReader::lesen(zugang, uid, connect, stop);
        });
    co_return co_await reading;
}

QCoro::Task<QList<mail::MailFadenEintrag>> MailStoreConversations::readConversation(QString konto, qint64 uid)
{
    if (m_shown.seeded) {
        // The seeded conversation is put together from the headers shown plus the seeded texts. No
        // value means the mail has no conversation to give, and that becomes the notFound error
        // below.
        auto entries = MailConversations::seededConversation(m_shown.koepfe, m_seededText, konto, uid, m_calls.now());
        if (!entries)
            throw mail::ImapError::notFound();
        co_return *entries;
    }
    QCoro::Task<QList<mail::MailFadenEintrag>> reading = onAccount<QList<mail::MailFadenEintrag>>(
        konto, [uid](const MailZugang& zugang, const mail::ImapTransportFactory& connect, std::stop_token stop) {
            return mail::MailReader::faden(zugang, uid, connect, stop);
        });
    co_return co_await reading;
}

QCoro::Task<mail::MailVolltext> MailStoreConversations::conversationText(QString konto, qint64 uid)
{
    QCoro::Task<QList<mail::MailFadenEintrag>> reading = readConversation(konto, uid);
    const QList<mail::MailFadenEintrag> entries = co_await reading;
    // Joining can yield no value. The caller then gets notFound and never has to tell an empty
    // text from a missing one.
    const auto joined = mail::MailFadenEintrag::zusammen(entries);
    if (!joined)
        throw mail::ImapError::notFound();
    co_return *joined;
}

QCoro::Task<QList<mail::MailFadenKopf>> MailStoreConversations::conversationHeads(QString konto, qint64 uid)
{
    // Seeded heads are cut out of the full entries and keep their order. The live path asks the
    // library for heads alone and so does not go through readConversation.
    if (m_shown.seeded) {
        QCoro::Task<QList<mail::MailFadenEintrag>> reading = readConversation(konto, uid);
        const QList<mail::MailFadenEintrag> entries = co_await reading;
        QList<mail::MailFadenKopf> heads;
        for (const mail::MailFadenEintrag& entry : entries)
            heads.append(entry.kopf);
        co_return heads;
    }
    QCoro::Task<QList<mail::MailFadenKopf>> reading = onAccount<QList<mail::MailFadenKopf>>(
        konto, [uid](const MailZugang& zugang, const mail::ImapTransportFactory& connect, std::stop_token stop) {
            return mail::MailReader::fadenKoepfe(zugang, uid, connect, stop);
        });
    co_return co_await reading;
}

QCoro::Task<mail::AntwortBasis> MailStoreConversations::replyBasis(QString konto, qint64 uid)
{
    // The seeded basis comes from the headers alone; the seeded texts play no part in it.
    if (m_shown.seeded)
        co_return MailConversations::seededReplyBasis(m_shown.koepfe, konto, uid);
    QCoro::Task<mail::AntwortBasis> reading = onAccount<mail::AntwortBasis>(
        konto, [uid](const MailZugang& zugang, const mail::ImapTransportFactory& connect, std::stop_token stop) {
            return mail::MailReader::antwortBasis(zugang, uid, connect, stop);
        });
    co_return co_await reading;
}

QCoro::Task<> MailStoreConversations::saveDraft(QString konto, mail::MailEntwurf entwurf)
{
    if (m_shown.seeded) {
        entwurf.roh(m_calls.now()); // only its checks: demo mail stores nothing
        co_return;
    }
    // The bool only gives onAccount a value to return and is dropped after the await. A failed
    // save shows itself as an exception, not as false.
    QCoro::Task<bool> saving = onAccount<bool>(
        konto, [entwurf](const MailZugang& zugang, const mail::ImapTransportFactory& connect, std::stop_token stop) {
            mail::MailReader::entwurfAblegen(zugang, entwurf, connect, stop);
            return true;
        });
    co_await saving;
}

int MailStoreConversations::mailsInConversation(const MailKopf& kopf) const
{
    return MailConversations::mailsInConversation(m_shown.koepfe, kopf);
}

std::optional<QString> MailStoreConversations::neighbour(const QString& konto, qint64 uid) const
{
    return MailConversations::neighbour(m_shown.koepfe, m_shown.overview, konto, uid);
}

void MailStoreConversations::seedTexts(const QHash<QString, mail::MailVolltext>& texts)
{
    // Merges into the texts already held: a key seeded before gets the new text, the other keys
    // stay.
    m_seededText.insert(texts);
}

} // namespace tavrin
