#pragma once

// One mail in the fake Gmail server's mailbox.

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tavrin::mail {

struct FakeGmailMail {
    qint64 uid = 0; // in All Mail
    QByteArray raw; // the whole RFC 5322 message, CR LF line ends
    QSet<QString> flags; // "\\Seen", "\\Flagged", …
    QStringList labels; // "\\Inbox", "\\Starred", "Automatisch/Werbung", user labels
    QString thread; // X-GM-THRID, decimal
    QString msgId; // X-GM-MSGID, decimal
    QDateTime internalDate = QDateTime(QDate(2024, 3, 5), QTime(9, 3), Qt::UTC);
    QString category = QStringLiteral("primary"); // "promotions", "social", "forums", "updates"
    QByteArray bodyStructure; // sent as BODYSTRUCTURE when set; a single text/plain part otherwise
    bool inTrash = false;
    qint64 trashUid = 0; // the UID inside the Trash while inTrash

    // A short plain-text mail from `from` about `subject` in `thread`, with Gmail message id
    // 17900000000000000 followed by the UID and Message-ID <m<uid>@example.com>.
    static FakeGmailMail make(qint64 uid, const QByteArray& from, const QByteArray& subject, const QString& thread,
                              const QStringList& labels = {QStringLiteral("\\Inbox")}, bool seen = false);

    bool operator==(const FakeGmailMail& other) const = default;
};

} // namespace tavrin::mail
