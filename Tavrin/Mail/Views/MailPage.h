#pragma once

// The page of one mail ("mail:read:<konto>:<uid>"): its conversation, oldest first, read from
// the account when the page is made, under two rows of actions: Done and Delete on the whole
// conversation (after which the page moves on to the next mail of the list), Reply and the AI's
// reply draft on the newest mail, Verify, Save to Merkwarte, a to-do and Send as Callout, and
// the mail in Gmail's web interface. What the account may not do is left out; the AI is offered
// only for mail text it may read. A conversation of several mails stands as one fold per mail
// (the unread ones, the route's own and the newest open), each with Done and Delete for that
// mail alone.

#include "MailKit/MailAktion.h"
#include "MailKit/MailFadenEintrag.h"

#include "Tavrin/Goals/Todo.h"
#include "Tavrin/Mail/SecretFinding.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace tavrin {

class DetailPage;
class MailStore;
class PartSlot;
class WibbeltStore;

class MailPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailPage)

public:
    MailPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent = nullptr);

    // The mail in Gmail's web interface, found by its Message-ID; none when it makes no address.
    static std::optional<QUrl> gmailLink(const QString& address, const QString& messageId);
    // The to-do about the conversation: "Reply: " and the first mail's subject, due at the start
    // of tomorrow, naming the newest mail; the project as `guess` finds it by the first mail's
    // subject and, unless it holds login data, its text.
    using ProjectGuess = std::function<std::optional<QString>(const QString& subject, const QString& body)>;
    static Todo todoAbout(const QString& konto, qint64 uid, const QList<mail::MailFadenEintrag>& entries,
                          const ProjectGuess& guess, const QDateTime& now);

private:
    QCoro::Task<> load();
    QCoro::Task<> act(mail::MailAktion aktion);
    // The action on the one mail `entry` of the conversation; it runs to its end when the page
    // goes meanwhile.
    static QCoro::Task<> only(QPointer<MailPage> page, MailStore& mail, WibbeltStore& store, mail::MailAktion aktion,
                              QString konto, mail::MailFadenEintrag entry);
    // The notice, the local check and the mails, built again when the mails read, the local
    // check or the account's actions switch change.
    void showBody();
    QString bodyKey() const;
    QWidget* mails();
    QWidget* mailText(const mail::MailFadenEintrag& entry);
    QWidget* onlyThisMail(const mail::MailFadenEintrag& entry);
    QWidget* localCheck() const;
    // The reason the conversation could not be read, with "Try Again".
    QWidget* problemPart(const QString& problem);
    QString checkId() const;
    const SecretFinding* finding() const;
    bool actionsAllowed() const;
    // Shows, enables and explains the actions for the conversation read so far.
    void refreshActions();
    void goTo(const QString& kind, qint64 uid);
    void newTodo();
    qint64 lastUid() const;

    WibbeltStore& m_store;
    MailStore& m_mail;
    QString m_konto;
    QString m_title;
    qint64 m_uid;
    QList<mail::MailFadenEintrag> m_entries;
    QSet<qint64> m_open;
    std::optional<QString> m_problem;
    DetailPage* m_page = nullptr;
    PartSlot* m_body = nullptr;
    QList<QPointer<QPushButton>> m_onlyButtons;
    QPushButton* m_done = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_reply = nullptr;
    QPushButton* m_draft = nullptr;
    QPushButton* m_callout = nullptr;
    QPushButton* m_verify = nullptr;
    QPushButton* m_brain = nullptr;
    QPushButton* m_gmail = nullptr;
};

} // namespace tavrin
