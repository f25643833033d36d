#include "Tavrin/Mail/MailStore.h"

// The mail slice's conversations and drafts: one mail, a conversation, a reply's basis and
// the draft, each over a connection of its own.

#include "MailKit/ImapError.h"
#include "MailKit/MailReader.h"
#include "Tavrin/Mail/MailConversations.h"
#include "Tavrin/Mail/MailStoreOutcome.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

namespace tavrin {

using mail::MailKopf;
using mail::MailZugang;

QCoro::Task<MailZugang> MailStore::accessFor(QString konto)
{
    if (!m_setup.networkAllowed)
        throw mail::ImapError::blocked(QStringLiteral("network in a test instance"));
    const auto known = account(konto);
    if (!known)
        throw mail::ImapError::notFound();
    std::vector<MailSettings::Account> one{*known};
    const std::vector<MailZugang> access = co_await zugaenge(std::move(one));
    if (access.empty())
        throw mail::ImapError::notFound();
    co_return access.front();
}

template <typename T>
QCoro::Task<T>
MailStore::onAccount(QString konto,
                     std::function<T(const MailZugang&, const mail::ImapTransportFactory&, std::stop_token)> call)
{
    QCoro::Task<MailZugang> access = accessFor(konto);
    const MailZugang zugang = co_await access;
    const std::function<T()> job = [zugang, call = std::move(call), connect = m_setup.connect,
                                    stop = m_stop.get_token()] { return call(zugang, connect, stop); };
    co_return co_await runOnIoPool(job);
}

QCoro::Task<mail::MailVolltext> MailStore::readOne(QString konto, qint64 uid)
{
    if (m_state.seeded) {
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

QCoro::Task<QList<mail::MailFadenEintrag>> MailStore::readConversation(QString konto, qint64 uid)
{
    if (m_state.seeded) {
        auto entries = MailConversations::seededConversation(m_state.koepfe, m_seededText, konto, uid, dates::now());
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

QCoro::Task<mail::MailVolltext> MailStore::conversationText(QString konto, qint64 uid)
{
    QCoro::Task<QList<mail::MailFadenEintrag>> reading = readConversation(konto, uid);
    const QList<mail::MailFadenEintrag> entries = co_await reading;
    const auto joined = mail::MailFadenEintrag::zusammen(entries);
    if (!joined)
        throw mail::ImapError::notFound();
    co_return *joined;
}

QCoro::Task<QList<mail::MailFadenKopf>> MailStore::conversationHeads(QString konto, qint64 uid)
{
    if (m_state.seeded) {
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

QCoro::Task<mail::AntwortBasis> MailStore::replyBasis(QString konto, qint64 uid)
{
    if (m_state.seeded)
        co_return MailConversations::seededReplyBasis(m_state.koepfe, konto, uid);
    QCoro::Task<mail::AntwortBasis> reading = onAccount<mail::AntwortBasis>(
        konto, [uid](const MailZugang& zugang, const mail::ImapTransportFactory& connect, std::stop_token stop) {
            return mail::MailReader::antwortBasis(zugang, uid, connect, stop);
        });
    co_return co_await reading;
}

QCoro::Task<> MailStore::saveDraft(QString konto, mail::MailEntwurf entwurf)
{
    if (m_state.seeded) {
        entwurf.roh(dates::now()); // only its checks: demo mail stores nothing
        co_return;
    }
    QCoro::Task<bool> saving = onAccount<bool>(
        konto, [entwurf](const MailZugang& zugang, const mail::ImapTransportFactory& connect, std::stop_token stop) {
            mail::MailReader::entwurfAblegen(zugang, entwurf, connect, stop);
            return true;
        });
    co_await saving;
}

int MailStore::mailsInConversation(const MailKopf& kopf) const
{
    return MailConversations::mailsInConversation(m_state.koepfe, kopf);
}

std::optional<QString> MailStore::neighbour(const QString& konto, qint64 uid) const
{
    return MailConversations::neighbour(m_state.koepfe, m_state.overview, konto, uid);
}

} // namespace tavrin
