/*
 * Checks the texts and fold choices of a conversation's page on entries built in memory, without a
 * store or server. textConversation derives sender, recipient, subject and hour from the mail's
 * number, so each expected string shows which mail it was taken from. The route is the uid the
 * page was opened with; the tables vary it, including one that is not in the conversation, along
 * with the number of mails and the unread ones.
 */
#include "Tavrin/Mail/MailConversationText.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

// Mails 1, 2, 3 … of one conversation, oldest first; `unread` names the unread ones.
QList<MailFadenEintrag> textConversation(int mails, const QSet<qint64>& unread = {})
{
    QList<MailFadenEintrag> entries;
    for (int uid = 1; uid <= mails; ++uid) {
        MailFadenEintrag entry;
        entry.kopf.uid = uid;
        // The header row has the bare name and the text below the name with its address, so a
        // label shows which of the two it used.
        entry.kopf.von = QStringLiteral("Sender ") + QString::number(uid);
        // Mail 1 is dated 09:00, mail 3 11:00. Beyond 15 mails the hour would pass 23 and the time
        // would be invalid.
        entry.kopf.datum = QDateTime(QDate(2026, 11, 9), QTime(8 + uid, 0), Qt::UTC);
        entry.kopf.ungelesen = unread.contains(uid);
        entry.mail.von = QStringLiteral("Sender ") + QString::number(uid)
            + QStringLiteral(" <s%1@example.com>").arg(uid);
        entry.mail.an = QStringLiteral("To ") + QString::number(uid);
        entry.mail.betreff = QStringLiteral("Subject ") + QString::number(uid);
        // Padded to two digits, so that mail 1 reads 09:00:00 and not 9:00:00.
        entry.mail.datum = QStringLiteral("Mon, 9 Nov 2026 %1:00:00 +0000").arg(8 + uid, 2, 10, QLatin1Char('0'));
        entries.append(entry);
    }
    return entries;
}

// Keeps the order of the entries, so a comparison also catches a changed order.
QList<qint64> entryUids(const QList<MailFadenEintrag>& entries)
{
    QList<qint64> uids;
    for (const MailFadenEintrag& entry : entries)
        uids << entry.kopf.uid;
    return uids;
}

} // namespace

// What the page of a conversation shows of the mails read: its lines, which folds start open,
// their labels, and what a single-mail action takes out of view.
class MailConversationTextTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Open are the unread mails, the route's mail and the newest. In the first row 2 is unread, 1
    // is the route and 3 is the newest, so all three open; with route 99 and nothing unread only
    // the newest, 3, is left.
    void theFoldsThatStartOpen_data()
    {
        QTest::addColumn<int>("mails");
        QTest::addColumn<QList<qint64>>("unread");
        QTest::addColumn<qint64>("route");
        QTest::addColumn<QList<qint64>>("open");
        QTest::newRow("route first, middle unread") << 3 << QList<qint64>{2} << qint64(1) << QList<qint64>{1, 2, 3};
        QTest::newRow("route in the middle, all read") << 3 << QList<qint64>{} << qint64(2) << QList<qint64>{2, 3};
        QTest::newRow("route not among them") << 3 << QList<qint64>{} << qint64(99) << QList<qint64>{3};
        QTest::newRow("route newest, first unread") << 4 << QList<qint64>{1} << qint64(4) << QList<qint64>{1, 4};
        QTest::newRow("nothing read yet") << 0 << QList<qint64>{} << qint64(1) << QList<qint64>{};
    }
    void theFoldsThatStartOpen()
    {
        QFETCH(int, mails);
        QFETCH(QList<qint64>, unread);
        QFETCH(qint64, route);
        QFETCH(QList<qint64>, open);
        QList<qint64> opened = MailConversationText::openAtStart(
                                   textConversation(mails, QSet<qint64>(unread.begin(), unread.end())), route)
                                   .values();
        // The values come in no order to rely on, so they are sorted first; the lists in the table
        // have to be ascending.
        std::sort(opened.begin(), opened.end());
        QCOMPARE(opened, open);
    }

    // One fold per mail in the order read, each dated by its own Date header, semibold while
    // unread; a header row without a sender takes the text's.
    void foldsFollowTheMails()
    {
        QList<MailFadenEintrag> entries = textConversation(3, {3});
        // Forces the fallback: the label of mail 2 then shows the text's form with the address.
        entries[1].kopf.von.clear();
        const QList<MailFold> folds = MailConversationText::folds(entries, {1, 3});
        QCOMPARE(folds.size(), 3);
        // After uid and label come semibold and open. Mail 1 is in the open set but already read,
        // which tells the two flags apart.
        QCOMPARE(folds.at(0), (MailFold{1, u"Sender 1 · Mon, 9 Nov 2026 09:00:00 +0000"_qs, false, true}));
        QCOMPARE(folds.at(1),
                 (MailFold{2, u"Sender 2 <s2@example.com> · Mon, 9 Nov 2026 10:00:00 +0000"_qs, false, false}));
        QCOMPARE(folds.at(2), (MailFold{3, u"Sender 3 · Mon, 9 Nov 2026 11:00:00 +0000"_qs, true, true}));
    }

    // The title is the first mail's subject whatever the route, and the date is the newest mail's:
    // with three mails 8 + 3 gives 11:00. A single mail names its sender; several give their count
    // and the recipient of the route's mail, or of the newest if the route is not among them, so
    // route 99 of two mails gives To 2.
    void theLinesAboveTheMails_data()
    {
        QTest::addColumn<int>("mails");
        QTest::addColumn<qint64>("route");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("meta");
        QTest::newRow("one mail") << 1 << qint64(1) << "Subject 1"
                                  << "Mon, 9 Nov 2026 09:00:00 +0000"
                                  << "From Sender 1 <s1@example.com> · to To 1";
        QTest::newRow("three, route in the middle") << 3 << qint64(2) << "Subject 1"
                                                    << "Mon, 9 Nov 2026 11:00:00 +0000"
                                                    << "3 mails · to To 2";
        QTest::newRow("route not among them") << 2 << qint64(99) << "Subject 1"
                                              << "Mon, 9 Nov 2026 10:00:00 +0000"
                                              << "2 mails · to To 2";
        // Without mails the title falls back to a fixed word, the date is empty and there is no
        // meta line at all.
        QTest::newRow("nothing read yet") << 0 << qint64(1) << "Mail"
                                          << ""
                                          << "(none)";
    }
    void theLinesAboveTheMails()
    {
        QFETCH(int, mails);
        QFETCH(qint64, route);
        QFETCH(QString, title);
        QFETCH(QString, when);
        QFETCH(QString, meta);
        const QList<MailFadenEintrag> entries = textConversation(mails);
        QCOMPARE(MailConversationText::title(entries), title);
        QCOMPARE(MailConversationText::when(entries), when);
        // The fallback text makes a missing line differ from an empty one, which a plain string
        // column could not show.
        QCOMPARE(MailConversationText::meta(entries, route).value_or(u"(none)"_qs), meta);
    }

    // One mail gets only the warning about its text; from several on, the count and the actions
    // that take the whole conversation come first. The full wording is compared, so a change to it
    // has to be made here as well.
    void theNoticeCountsTheMails()
    {
        QCOMPARE(MailConversationText::notice(1),
                 u"Third-party text. Links are cut to their host, six-digit codes are hidden, and nothing here is "
                 "saved on this computer."_qs);
        QCOMPARE(MailConversationText::notice(25),
                 u"A conversation of 25 mails. Done, Delete, Verify, Save and Callout take all of it. Third-party "
                 "text: links are cut to their host, six-digit codes are hidden, and nothing here is saved on this "
                 "computer."_qs);
    }

    // Trash takes out the mail acted on, whichever it is. Done takes it out only if it is the
    // route's: done on 1 keeps 1, 2 and 3, done on 2 leaves 1 and 3.
    void whatASingleMailActionTakesOut_data()
    {
        QTest::addColumn<bool>("trash");
        QTest::addColumn<qint64>("acted");
        QTest::addColumn<QList<qint64>>("left");
        // The route names mail 2 of 1, 2, 3.
        QTest::newRow("trash another mail") << true << qint64(3) << QList<qint64>{1, 2};
        QTest::newRow("trash the route's mail") << true << qint64(2) << QList<qint64>{1, 3};
        QTest::newRow("done on another mail stays") << false << qint64(1) << QList<qint64>{1, 2, 3};
        QTest::newRow("done on the route's mail") << false << qint64(2) << QList<qint64>{1, 3};
    }
    void whatASingleMailActionTakesOut()
    {
        QFETCH(bool, trash);
        QFETCH(qint64, acted);
        QFETCH(QList<qint64>, left);
        const MailAktion aktion = trash ? MailAktion::Papierkorb : MailAktion::Erledigt;
        // The last argument is the route's uid, fixed at 2 for all rows.
        QCOMPARE(entryUids(MailConversationText::afterOnly(textConversation(3), aktion, acted, 2)), left);
    }
};

TAVRIN_TEST(MailConversationTextTest)
#include "MailConversationTextTest.moc"
