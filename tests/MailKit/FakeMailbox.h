#pragma once

// An in-memory Gmail account for the sorter's tests: mails with flags and labels, the commands
// each session sent, and failures injected by command.

#include "MailKit/MailboxSession.h"

#include <QMap>
#include <QSet>

#include <functional>

#include <map>

namespace tavrin::mail::test {

struct FakeMail {
    QString from;
    QString subject;
    std::optional<QDateTime> internalDate;
    QStringList flags;
    QStringList labels;
};

class FakeMailbox final {
public:
    std::map<qint64, FakeMail> mails;
    QStringList mailboxes{QStringLiteral("INBOX"), QStringLiteral("[Gmail]/All Mail")};
    // Every command of every session, as "VERB details".
    QStringList commands;
    int sessionsOpened = 0;
    // Commands that fail, as the start of their recorded text; counted per text.
    QMap<QString, int> failOnNth;
    bool refuseLogin = false;
    // Mails that a STORE leaves as they are.
    QSet<qint64> stuck;
    // Told about every command before it is carried out.
    std::function<void(const QString&)> onCommand;

    // The opener of sessions on the accounts, keyed by account.
    static SessionOpener opener(std::map<QString, FakeMailbox*> accounts);

    // Records a command and throws when a failure was injected for it.
    void sent(const QString& command);

    // Unread, with the Inbox label and the given labels.
    void addInboxMail(qint64 uid, const QString& from = QStringLiteral("news@shop.example"));
};

} // namespace tavrin::mail::test
