#pragma once

// Everything the fake Gmail server holds and does, as a plain value: the mailbox, the account,
// which special-use folders it shows, the faults to inject and what the clients sent. Tests
// set it up before the server starts, change it between sessions and read it afterwards.

#include "tests/support/FakeGmailMail.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tavrin::mail {

struct FakeGmailState {
    QString user = QStringLiteral("owner@example.org");
    QString password = QStringLiteral("abcd efgh ijkl mnop");

    QList<FakeGmailMail> mails;
    QStringList userLabels; // listed as folders besides the system ones
    bool showAllMail = true;
    bool showTrash = true;
    bool showDrafts = true;

    struct Faults {
        int noOnStore = 0; // the n-th UID STORE of a session (2: the second) fails with NO, changing nothing
        bool storesNotApplied = false; // UID STORE answers OK and changes nothing
        QSet<qint64> vanishedUids; // found by searches, gone for FETCH, STORE and MOVE
        QString stallOn; // an upper-case verb ("UID FETCH") the server reads and never answers
        bool dropMidLiteral = false; // a FETCH of a whole message closes the connection half-way
        bool stallMidLiteral = false; // … or stops sending half-way
        // News of a mail's flags that every UID FETCH also sends, as a server does after another
        // client changed them: with the mail's UID or by sequence number only, before or after
        // the rows asked for.
        struct FlagNews {
            qint64 uid = 0;
            bool withUid = true;
            bool beforeRows = false;
        };
        QList<FlagNews> flagNews;
    } faults;

    // What happened, for the tests to check.
    QList<QByteArray> commands; // every command line as received, literals included
    struct Appended {
        QString folder;
        QStringList flags;
        QByteArray message;
    };
    QList<Appended> appended;
    int logins = 0;

    qint64 nextUid() const;
    // The mail with this All Mail UID, or nullptr.
    const FakeGmailMail* mail(qint64 uid) const;
};

} // namespace tavrin::mail
