/*
 * Checks how loaded mail headers are grouped into conversations, which mail comes next after one
 * leaves, and how demo conversations and replies are put together, all on plain values without a
 * store. A conversation is known by account and thread together, and a mail without a thread
 * stands alone. The helpers derive every field from the uid, and the id "account:uid" links a
 * header to its text.
 */
#include "Tavrin/Mail/MailConversations.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

// A fixed moment instead of the clock, so dates can be compared exactly; kopf counts its minutes
// back from here.
const QDateTime base = QDateTime(QDate(2026, 11, 9), QTime(12, 0), Qt::UTC);

MailKopf kopf(const QString& konto, qint64 uid, const QString& thread, int minutesAgo = 0)
{
    MailKopf head;
    head.konto = konto;
    head.uid = uid;
    head.thread = thread;
    head.name = QStringLiteral("Sender ") + QString::number(uid);
    head.von = QStringLiteral("s") + QString::number(uid) + QStringLiteral("@example.net");
    head.betreff = QStringLiteral("Subject ") + QString::number(uid);
    head.datum = base.addSecs(-60 * minutesAgo);
    return head;
}

QStringList ids(const std::vector<MailKopf>& koepfe)
{
    QStringList out;
    for (const MailKopf& head : koepfe)
        out << head.id();
    return out;
}

// The body repeats the sender, so two texts are equal only if they were made for the same one.
MailVolltext text(const QString& von)
{
    MailVolltext full;
    full.von = von;
    full.text = QStringLiteral("Text of ") + von;
    return full;
}

} // namespace

class MailConversationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneRowPerConversationKeepsTheFirst()
    {
        // a:2 goes because a:1 already stands for thread t1 of account a. b:3 has the same thread
        // but another account, and a:4 and a:5 have no thread, so all three keep their rows.
        const std::vector<MailKopf> koepfe = {kopf("a", 1, "t1"), kopf("a", 2, "t1"), kopf("b", 3, "t1"),
                                              kopf("a", 4, ""),   kopf("a", 5, ""),   kopf("a", 6, "t2")};
        QCOMPARE(ids(MailConversations::oneRowPerConversation(koepfe)),
                 QStringList({"a:1", "b:3", "a:4", "a:5", "a:6"}));
    }

    void mailsInConversation_data()
    {
        QTest::addColumn<QString>("thread");
        QTest::addColumn<QString>("konto");
        QTest::addColumn<int>("count");
        // A mail without a thread counts as itself, even though it is not in the list.
        QTest::newRow("no thread, not loaded") << QString() << QString("z") << 1;
        QTest::newRow("thread of two") << QString("t1") << QString("a") << 2;
        QTest::newRow("same thread, other account") << QString("t1") << QString("b") << 1;
        // With a thread only loaded mails are counted, so the mail asked about adds nothing and
        // the result can be 0.
        QTest::newRow("thread not loaded") << QString("t9") << QString("a") << 0;
    }
    void mailsInConversation()
    {
        QFETCH(QString, thread);
        QFETCH(QString, konto);
        QFETCH(int, count);
        const std::vector<MailKopf> koepfe = {kopf("a", 1, "t1"), kopf("a", 2, "t1"), kopf("b", 3, "t1")};
        // uid 77 is in none of the rows, so a match can come only from account and thread.
        QCOMPARE(MailConversations::mailsInConversation(koepfe, kopf(konto, 77, thread)), count);
    }

    // The sections below, read in order, give 1, 2, 3, 4, 4, 5 and shrink to 1, 3, 4, 5. After 1
    // comes 3; 5 is the last and goes back to 4; 2 is found through 1 and also leads to 3. 6 is in
    // no section and 99 is not loaded, so neither has a neighbour.
    void neighbour_data()
    {
        QTest::addColumn<qint64>("uid");
        QTest::addColumn<std::optional<QString>>("route");
        QTest::newRow("first goes to the next") << qint64(1) << std::optional<QString>("mail:read:a:3");
        QTest::newRow("last goes back") << qint64(5) << std::optional<QString>("mail:read:a:4");
        QTest::newRow("found by its conversation") << qint64(2) << std::optional<QString>("mail:read:a:3");
        QTest::newRow("not listed") << qint64(6) << std::optional<QString>();
        QTest::newRow("not loaded") << qint64(99) << std::optional<QString>();
    }
    void neighbour()
    {
        QFETCH(qint64, uid);
        QFETCH(std::optional<QString>, route);
        // 2 shares the conversation of 1, which stands for it in the list; 6 is loaded, unlisted.
        const std::vector<MailKopf> koepfe = {kopf("a", 1, "t1"), kopf("a", 2, "t1"), kopf("a", 3, ""),
                                              kopf("a", 4, "t4"), kopf("a", 5, "t5"), kopf("a", 6, "t6")};
        MailOverview overview;
        overview.antwort = {koepfe[0], koepfe[1]};
        overview.geld = {koepfe[2], koepfe[3]};
        // Mail 4 is in two sections, but must count once in the order.
        overview.neu = {koepfe[3], koepfe[4]};
        QCOMPARE(MailConversations::neighbour(koepfe, overview, "a", uid), route);
    }

    void theOnlyMailHasNoNeighbour()
    {
        const std::vector<MailKopf> koepfe = {kopf("a", 1, "t1")};
        MailOverview overview;
        overview.neu = koepfe;
        QCOMPARE(MailConversations::neighbour(koepfe, overview, "a", 1), std::optional<QString>());
    }

    void aDemoConversationIsMadeOfItsTexts()
    {
        // Mail 1 is listed before mail 2 but is five minutes newer, so the result has to be sorted
        // by date, oldest first.
        const std::vector<MailKopf> koepfe = {kopf("a", 1, "t1", 5), kopf("a", 2, "t1", 10), kopf("a", 3, "t1", 1),
                                              kopf("b", 4, "t1", 7), kopf("a", 5, "")};
        const QHash<QString, MailVolltext> texts = {
            {"a:1", text("one")}, {"a:2", text("two")}, {"b:4", text("four")}, {"a:9", text("nine")}};
        const auto conversation = MailConversations::seededConversation(koepfe, texts, "a", 1, base);
        QVERIFY(conversation);
        QCOMPARE(conversation->size(), 2); // 3 has no text, 4 is another account's
        QCOMPARE(conversation->at(0).kopf, (MailFadenKopf{2, "Sender 2", base.addSecs(-600), false, true}));
        QCOMPARE(conversation->at(1).mail, text("one"));

        // Mail 5 is loaded but has no text: the answer is an empty conversation, not a missing
        // one.
        QCOMPARE(MailConversations::seededConversation(koepfe, texts, "a", 5, base),
                 std::optional<QList<MailFadenEintrag>>(QList<MailFadenEintrag>{}));
        // Mail 9 has a text but no header, so its row is made from the text's sender and the time
        // passed in.
        const auto unloaded = MailConversations::seededConversation(koepfe, texts, "a", 9, base);
        QCOMPARE(unloaded, std::optional<QList<MailFadenEintrag>>({{{9, "nine", base, false, false}, text("nine")}}));
        // Mail 8 has neither header nor text, the one case here that gives no value.
        QVERIFY(!MailConversations::seededConversation(koepfe, texts, "a", 8, base));
    }

    void aDemoReplyGoesToTheSender()
    {
        const std::vector<MailKopf> koepfe = {kopf("a", 1, "t1")};
        const AntwortBasis loaded = MailConversations::seededReplyBasis(koepfe, "a", 1);
        QCOMPARE(loaded.an, QString("s1@example.net"));
        QCOMPARE(loaded.betreff, QString("Re: Subject 1"));
        const AntwortBasis unloaded = MailConversations::seededReplyBasis(koepfe, "a", 2);
        // For a mail that is not loaded the address is made up, so only its domain is checked.
        QVERIFY(unloaded.an.endsWith("@example.com"));
        QCOMPARE(unloaded.betreff, QString("Re: Hello"));
        // A demo reply refers to no earlier message and carries no warning.
        QVERIFY(!unloaded.inReplyTo && unloaded.references.isEmpty() && !unloaded.warnung);
    }
};

TAVRIN_TEST(MailConversationsTest)
#include "MailConversationsTest.moc"
