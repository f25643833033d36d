/*
 * Assembles a complete message with CR LF line ends, inserting the sender and subject exactly as
 * given, and derives Message-ID and msgId from the UID, so different UIDs give different ids.
 * Fields that make() leaves alone keep their defaults.
 */
#include "tests/support/FakeGmailMail.h"

namespace tavrin::mail {

FakeGmailMail FakeGmailMail::make(qint64 uid, const QByteArray& from, const QByteArray& subject, const QString& thread,
                                  const QStringList& labels, bool seen)
{
    FakeGmailMail mail;
    mail.uid = uid;
    mail.raw = "Date: Tue, 5 Mar 2024 09:03:00 +0100\r\nFrom: " + from
        + "\r\nTo: Owner <owner@example.org>\r\nSubject: " + subject + "\r\nMessage-ID: <m" + QByteArray::number(uid)
        + "@example.com>\r\nList-Id: <news.example.com>\r\n\r\n" + "Hello\r\n";
    mail.labels = labels;
    mail.thread = thread;
    mail.msgId = QStringLiteral("17900000000000000") + QString::number(uid);
    if (seen)
        mail.flags.insert(QStringLiteral("\\Seen"));
    return mail;
}

} // namespace tavrin::mail
