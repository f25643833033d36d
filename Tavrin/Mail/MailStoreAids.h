#pragma once

// The aids part of the mail slice: the AI's provider, replies, key points and checks, the secret
// incidents, and callouts, to-dos and notes made from a mail. Owned by the slice (MailStore), which
// hands it its section of the state, the rest of the state to read, its accounts and the store.

#include "MailKit/MailVolltext.h"
#include "MailKit/MailVorschlag.h"
#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/Mail/MailAccountCalls.h"
#include "Tavrin/Mail/MailCheck.h"
#include "Tavrin/Mail/MailClaim.h"
#include "Tavrin/Mail/MailState.h"
#include "Tavrin/Mail/MailTodoItem.h"
#include "Tavrin/Mail/MailWebFinding.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

class WibbeltStore;

class MailStoreAids final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailStoreAids)

public:
    // `shown`: the slice's state, of which this changes only `aids`, its own section.
    MailStoreAids(MailAidState& aids, const MailState& shown, const MailAccountCalls& calls, WibbeltStore& store)
        : m_aids(aids), m_shown(shown), m_calls(calls), m_store(store)
    {
    }

    // Who receives a mail's text when the AI is asked.
    QString mailAIProviderName() const;
    // The provider that may receive this account's mail text; throws MailRefusal when mail or
    // the account's AI is off, the mail holds login data, its sender's domain is kept from the
    // AI or no provider is ready. `sender`: the sender's address when no text is at hand.
    std::shared_ptr<AIProvider> mailProvider(const QString& konto, const mail::MailVolltext* mail,
                                             const QString& sender = {}) const;
    // The AI's reply to the reply prompt the user has seen, with the fast model.
    QCoro::Task<QString> draftReplyWithAI(QString konto, QString prompt, QString sender);

    // Checks the secret incidents that the mails' texts (by mail id) name against the local
    // clones of the projects; a mail whose text names none keeps its earlier finding.
    QCoro::Task<> checkSecretIncidents(std::vector<std::pair<QString, QString>> texts);

    // The project a mail is about, by the names and nicknames of the known projects: the subject
    // decides, else a capitalised run of words in the body; none when no project or several are
    // named.
    std::optional<QString> projectGuess(const QString& subject, const QString& body) const;
    // Stores the mail as a task callout of source "mail" (its words read as the sender's, never as
    // instructions), with the project only when one is given, and reloads the callouts. The id of
    // the callout that holds the text after the reload: the earlier one when the same text was
    // sent before, since the reload keeps only one of them. None when the database refused it.
    QCoro::Task<std::optional<QUuid>> toCallout(QString konto, qint64 uid, QString title, QString text,
                                                std::optional<QString> project);
    // Opens the to-do editor with a new to-do from the proposal, filled from the AI's check and the
    // local incident check as far as they are at hand; the project by the subject alone.
    void newTodoFromMail(const mail::MailVorschlag& proposal);

    // The AI's key points of a mail for a note, refused as mailProvider() refuses.
    QCoro::Task<QString> keyPoints(QString konto, mail::MailVolltext mail);
    // Writes a new note of the mail into the vault's inbox, never over an existing one; its path.
    // Throws MailRefusal when the account may take no actions or there is no vault, and the
    // file's error when it could not be written.
    QCoro::Task<QString> saveToNotes(QString konto, qint64 uid, QString title, QString points, QString check,
                                     std::optional<QString> project);
    // The AI's look at up to ten proposed to-do mails in one call; only current proposals of
    // accounts whose AI is on, from senders not kept from the AI and without login data go.
    // Stores one check per answered mail; throws MailRefusal, or the provider's error, and then
    // keeps the earlier checks as they were.
    QCoro::Task<> checkMailTodos(std::vector<MailTodoItem> items);

    // The mail's claims checked against the notes vault: one AI call for the claims, a local
    // search of the vault, and a second call only when a claim has passages. Refused as
    // mailProvider() refuses; the provider's errors come through unchanged.
    QCoro::Task<MailCheck> verifyMail(QString konto, mail::MailVolltext mail);
    // The claims (only they and their search words) checked by a provider that searches the web.
    QCoro::Task<QList<MailWebFinding>> verifyMailOnWeb(QString konto, QList<MailClaim> claims);
    // The notes vault folder, or none.
    std::optional<QString> vaultRoot() const;
    // The check section a note of the mail will carry, by mail id; an empty section removes it.
    void setPendingCheck(const QString& id, const QString& section);
    // A reply's text kept for its compose page, by mail id; an empty text removes it.
    void setPendingDraft(const QString& id, const QString& text);

    // The note's project line: a link to the project's vault note, else its name; none without one.
    std::optional<QString> vaultProjectLine(const std::optional<QString>& project) const;

Q_SIGNALS:
    // The incident findings or the AI's looks at the proposals changed.
    void proposalsChanged();

private:
    MailAidState& m_aids;
    const MailState& m_shown;
    const MailAccountCalls& m_calls;
    WibbeltStore& m_store;
};

} // namespace tavrin
