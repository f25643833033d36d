#pragma once

// What the mail slice's tests share: two account keys, accounts on the fake server's owner,
// recent mails for its Inbox, and the text of a coroutine's failure.

#include "MailKit/MailActionEntry.h"
#include "Tavrin/Mail/MailSettings.h"
#include "tests/support/FakeGmailMail.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace tavrin::test::mailtest {

inline const QString first = QStringLiteral("a1b2");
inline const QString second = QStringLiteral("c3d4");

inline MailSettings::Account accountOf(const QString& konto, bool agents = false,
                                       const QString& address = QStringLiteral("owner@example.org"))
{
    MailSettings::Account account;
    account.konto = konto;
    account.address = address;
    account.agentsAllowed = agents;
    return account;
}

// An Inbox mail of `daysAgo` days in a conversation of its own.
inline mail::FakeGmailMail recent(qint64 uid, const QByteArray& from, const QByteArray& subject, int daysAgo)
{
    mail::FakeGmailMail mail = mail::FakeGmailMail::make(uid, from, subject, QString::number(7000 + uid));
    mail.internalDate = QDateTime::currentDateTimeUtc().addDays(-daysAgo);
    return mail;
}

// A logged "done" of one Inbox mail that was read, not taken back.
inline mail::MailActionEntry doneEntry(const QString& id, const QString& zeit, const QString& konto, qint64 uid)
{
    return {.id = id,
            .zeit = zeit,
            .konto = konto,
            .uid = uid,
            .aktion = mail::MailAktion::Erledigt,
            .warUngelesen = false,
            .imEingang = true,
            .labels = {},
            .msgid = std::nullopt,
            .zurueck = std::nullopt,
            .abgebrochen = std::nullopt,
            .gruppe = std::nullopt};
}

// The failure's text, or "(no failure)".
template <typename T>
QString failureOf(StoreFixture& fixture, QCoro::Task<T> task)
{
    QString text;
    auto catching = [](QCoro::Task<T> inner, QString& out) -> QCoro::Task<> {
        try {
            co_await inner;
            out = QStringLiteral("(no failure)");
        } catch (const std::exception& error) {
            out = QString::fromUtf8(error.what());
        }
    };
    fixture.await(catching(std::move(task), text));
    return text;
}

} // namespace tavrin::test::mailtest
