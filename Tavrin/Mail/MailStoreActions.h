#pragma once

// The actions part of the mail slice: done and trash on the server, the action log, and
// putting mails back. Owned by the slice (MailStore).

#include "MailKit/MailActionEntry.h"
#include "MailKit/MailAktion.h"
#include "MailKit/MailFadenKopf.h"
#include "MailKit/MailKopf.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

namespace tavrin {

class MailStore;

class MailStoreActions final {
public:
    explicit MailStoreActions(MailStore& mail) : m_mail(mail) {}
    MailStoreActions(const MailStoreActions&) = delete;
    MailStoreActions& operator=(const MailStoreActions&) = delete;

    // Done or trash on mails of one account; true when it was carried out. The mails leave the
    // list and the hits, and can be put back with undoActions(lastAction.entries).
    QCoro::Task<bool> act(mail::MailAktion aktion, QString konto, QList<qint64> uids, QString title);
    // Takes logged actions back, each on its own account; entries already taken back are skipped.
    QCoro::Task<> undoActions(QList<mail::MailActionEntry> entries);
    QCoro::Task<> loadActions();
    // The mails of a conversation an action changes: all for trash; for done those still in the
    // Inbox or unread.
    static QList<qint64> touched(mail::MailAktion aktion, const QList<mail::MailFadenKopf>& heads);

private:
    QCoro::Task<> undoOnServer(QList<mail::MailActionEntry> entries);
    void putBack(const QList<mail::MailActionEntry>& entries);

    MailStore& m_mail;
    QHash<QString, mail::MailKopf> m_removed; // headers an action took out, by log entry id
};

} // namespace tavrin
