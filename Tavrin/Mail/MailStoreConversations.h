#pragma once

// The conversations part of the mail slice: one mail, a conversation (oldest first, with texts
// or heads only, or joined into one text), a reply's basis, and a reply draft stored in the
// account's Drafts. Each is one connection of its own; demo mail answers from its texts and never
// goes online. They throw the mail library's errors; an unknown account or one without password
// is ImapError notFound, a test instance without demo mail ImapError blocked. Owned by the slice
// (MailStore), which hands it the headers it shows and its accounts; it keeps the demo texts.

#include "MailKit/AntwortBasis.h"
#include "MailKit/ImapTransport.h"
#include "MailKit/MailEntwurf.h"
#include "MailKit/MailFadenEintrag.h"
#include "MailKit/MailFadenKopf.h"
#include "MailKit/MailKopf.h"
#include "MailKit/MailVolltext.h"
#include "MailKit/MailZugang.h"
#include "Tavrin/Mail/MailAccountCalls.h"
#include "Tavrin/Mail/MailState.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

namespace tavrin {

class MailStoreConversations final {
public:
    MailStoreConversations(const MailState& shown, const MailAccountCalls& calls) : m_shown(shown), m_calls(calls) {}
    MailStoreConversations(const MailStoreConversations&) = delete;
    MailStoreConversations& operator=(const MailStoreConversations&) = delete;

    QCoro::Task<mail::MailVolltext> readOne(QString konto, qint64 uid);
    QCoro::Task<QList<mail::MailFadenEintrag>> readConversation(QString konto, qint64 uid);
    QCoro::Task<mail::MailVolltext> conversationText(QString konto, qint64 uid);
    QCoro::Task<QList<mail::MailFadenKopf>> conversationHeads(QString konto, qint64 uid);
    QCoro::Task<mail::AntwortBasis> replyBasis(QString konto, qint64 uid);
    QCoro::Task<> saveDraft(QString konto, mail::MailEntwurf entwurf);
    int mailsInConversation(const mail::MailKopf& kopf) const;
    // The route of the mail after the one shown among the overview's answer, money and new mail,
    // one per conversation; the one before it for the last; absent when the mail is not there or
    // is alone.
    std::optional<QString> neighbour(const QString& konto, qint64 uid) const;
    // The demo mails' texts (by mail id) that a seeded slice answers from.
    void seedTexts(const QHash<QString, mail::MailVolltext>& texts);

private:
    template <typename T>
    QCoro::Task<T>
    onAccount(QString konto,
              std::function<T(const mail::MailZugang&, const mail::ImapTransportFactory&, std::stop_token)> call);

    const MailState& m_shown;
    const MailAccountCalls& m_calls;
    QHash<QString, mail::MailVolltext> m_seededText; // demo texts by mail id
};

} // namespace tavrin
