/*
 * Tests two stages of sorting mail and the order they rely on. einordnen() derives a bucket and a
 * money flag from one header record; MailOverview::fromHeads takes records whose bucket is already
 * set and builds the lists, sender groups and counts; newestFirst supplies the order by date. The
 * helpers build records with few fields filled, so what a row changes is what decides its result.
 * The two stages are tested apart: the overview tests set topf by hand and never call einordnen().
 */
#include "MailKit/InboxRules.h"
#include "MailKit/MailOverview.h"
#include "MailKit/NewestFirst.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::mail;

namespace {

// Sets just account, sender and subject. The remaining fields keep their defaults, which the table
// below takes as a plain personal mail.
MailKopf kopf(const QString& von, const QString& betreff = QStringLiteral("Hello"))
{
    MailKopf k;
    k.konto = QStringLiteral("a");
    k.von = von;
    k.betreff = betreff;
    return k;
}

// The records share one hour, so a higher minute means a newer mail. The minute has to stay within
// 0 to 59 for the time to be valid.
MailKopf bucketed(QString konto, qint64 uid, QString von, Topf topf, int minute, bool ungelesen = false)
{
    MailKopf k;
    k.konto = std::move(konto);
    k.uid = uid;
    k.von = std::move(von);
    k.topf = topf;
    k.ungelesen = ungelesen;
    k.datum = QDateTime(QDate(2026, 12, 1), QTime(10, minute), Qt::UTC);
    return k;
}

} // namespace

class InboxRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void einordnen_data()
    {
        QTest::addColumn<MailKopf>("record");
        // The bucket travels as an int and is cast back to Topf in the test.
        QTest::addColumn<int>("topf");
        QTest::addColumn<bool>("geld");
        // Takes the record by value, so changing it leaves the shared "person" record untouched
        // for the other rows.
        auto with = [](MailKopf k, auto change) {
            change(k);
            return k;
        };
        const MailKopf person = kopf(QStringLiteral("ann@firma.de"));
        // The own flag lifts a promotion from weg to hinweis. In both promotion rows the word
        // "Invoice" does not set the money flag, although it does for bulk mail below.
        QTest::newRow("own promotion") << with(
            kopf(QStringLiteral("x@y.de"), QStringLiteral("Invoice")), [](MailKopf& k) {
                k.kategorie = QStringLiteral("promotions");
                k.eigene = true;
            }) << int(Topf::hinweis) << false;
        QTest::newRow("foreign promotion") << with(kopf(QStringLiteral("x@y.de"), QStringLiteral("Invoice")),
                                                   [](MailKopf& k) { k.kategorie = QStringLiteral("promotions"); })
                                           << int(Topf::weg) << false;
        // A money word saves bulk mail from weg and makes it a hinweis; the plain bulk row after
        // it shows the result without such a word.
        QTest::newRow("bulk invoice") << with(kopf(QStringLiteral("x@y.de"), QStringLiteral("Your invoice")),
                                              [](MailKopf& k) { k.bulk = true; })
                                      << int(Topf::hinweis) << true;
        QTest::newRow("bulk") << with(person, [](MailKopf& k) { k.bulk = true; }) << int(Topf::weg) << false;
        QTest::newRow("zahlung") << kopf(QStringLiteral("ann@firma.de"), QStringLiteral("ZAHLUNG offen"))
                                 << int(Topf::antwort) << true;
        // An answered mail moves to erledigt but keeps its money flag: bucket and flag are decided
        // separately.
        QTest::newRow("answered zahlung") << with(kopf(QStringLiteral("ann@firma.de"), QStringLiteral("Zahlung")),
                                                  [](MailKopf& k) { k.beantwortet = true; })
                                          << int(Topf::erledigt) << true;
        // The updates category alone does not settle the bucket: a freemail sender is taken for a
        // person and stays in antwort, a company domain becomes hinweis.
        QTest::newRow("updates freemail")
            << with(kopf(QStringLiteral("ann@gmail.com")), [](MailKopf& k) { k.kategorie = QStringLiteral("updates"); })
            << int(Topf::antwort) << false;
        QTest::newRow("updates company") << with(person, [](MailKopf& k) { k.kategorie = QStringLiteral("updates"); })
                                         << int(Topf::hinweis) << false;
        QTest::newRow("accepted") << kopf(QStringLiteral("ann@firma.de"), QStringLiteral("Accepted: Meeting @ 10"))
                                  << int(Topf::hinweis) << false;
        // "Accepted:" counts at the start of the subject; the same word at the end of an ordinary
        // sentence does not.
        QTest::newRow("ends with accepted")
            << kopf(QStringLiteral("ann@firma.de"), QStringLiteral("Offer accepted")) << int(Topf::antwort) << false;
        QTest::newRow("einladung colon") << kopf(QStringLiteral("ann@firma.de"), QStringLiteral("Einladung: Feier"))
                                         << int(Topf::hinweis) << false;
        // The word has to match whole: "Einladung:" is an invitation, "Einladungen:" is not.
        QTest::newRow("einladungen") << kopf(QStringLiteral("ann@firma.de"), QStringLiteral("Einladungen: Feier"))
                                     << int(Topf::antwort) << false;
        // Money words, unlike the invitation words, also match inside a longer word.
        QTest::newRow("steuer inside word")
            << kopf(QStringLiteral("ann@firma.de"), QStringLiteral("Lohnsteuerbescheid")) << int(Topf::antwort) << true;
        QTest::newRow("news sender") << kopf(QStringLiteral("news@shop.de")) << int(Topf::hinweis) << false;
        QTest::newRow("dot news sender") << kopf(QStringLiteral("team.news@shop.de")) << int(Topf::hinweis) << false;
        QTest::newRow("no-reply") << kopf(QStringLiteral("no-reply@shop.de")) << int(Topf::hinweis) << false;
        // "news" counts as the whole local part or as its last piece after a dot. As part of a
        // longer word, in front or behind, it does not.
        QTest::newRow("newsroom") << kopf(QStringLiteral("newsroom@shop.de")) << int(Topf::antwort) << false;
        QTest::newRow("mynews") << kopf(QStringLiteral("mynews@shop.de")) << int(Topf::antwort) << false;
        QTest::newRow("only cc") << with(person, [](MailKopf& k) { k.nurCc = true; }) << int(Topf::hinweis) << false;
        QTest::newRow("automatic") << with(person, [](MailKopf& k) { k.autoGesendet = true; }) << int(Topf::hinweis)
                                   << false;
    }

    void einordnen()
    {
        QFETCH(MailKopf, record);
        QFETCH(int, topf);
        QFETCH(bool, geld);
        // The qualified name is needed because this slot is also called einordnen and hides the
        // free function.
        QCOMPARE(tavrin::mail::einordnen(record), (Classification{Topf(topf), geld}));
    }

    void overviewAnswerList()
    {
        // The oldest mail, but from a known sender, which has to outweigh its date in the answer
        // list.
        auto older = bucketed(QStringLiteral("a"), 1, QStringLiteral("known@x.de"), Topf::antwort, 1);
        older.bekannt = true;
        older.thread = QStringLiteral("t1");
        auto newest = bucketed(QStringLiteral("a"), 2, QStringLiteral("new@x.de"), Topf::antwort, 5);
        newest.thread = QStringLiteral("t2");
        auto sameThreadOlder = bucketed(QStringLiteral("a"), 3, QStringLiteral("new@x.de"), Topf::antwort, 2);
        sameThreadOlder.thread = QStringLiteral("t2");
        // Shares thread "t2" with the first account. Threads are told apart per account, so this
        // one must not be merged away.
        auto otherAccount = bucketed(QStringLiteral("b"), 4, QStringLiteral("new@x.de"), Topf::antwort, 3);
        otherAccount.thread = QStringLiteral("t2");
        // The input order differs from the result. Known uid 1 comes first, then uid 2 (minute 5)
        // and uid 4 (minute 3). Uid 3 drops out because uid 2 is newer in the same thread and
        // account.
        const auto overview = MailOverview::fromHeads({sameThreadOlder, older, newest, otherAccount});
        QCOMPARE(overview.antwort.size(), size_t(3));
        QCOMPARE(overview.antwort.at(0).uid, 1);
        QCOMPARE(overview.antwort.at(1).uid, 2);
        QCOMPARE(overview.antwort.at(2).uid, 4);
    }

    void overviewGroupsAndCounts()
    {
        std::vector<MailKopf> records{
            bucketed(QStringLiteral("a"), 1, QStringLiteral("s@x.de"), Topf::weg, 1, true),
            bucketed(QStringLiteral("b"), 2, QStringLiteral("s@x.de"), Topf::weg, 3),
            bucketed(QStringLiteral("a"), 3, QStringLiteral("s@x.de"), Topf::weg, 2, true),
            bucketed(QStringLiteral("a"), 4, QStringLiteral("S@x.de"), Topf::weg, 9),
            bucketed(QStringLiteral("a"), 5, QStringLiteral("h@x.de"), Topf::hinweis, 4, true),
            bucketed(QStringLiteral("a"), 6, QStringLiteral("e@x.de"), Topf::erledigt, 5, true),
            bucketed(QStringLiteral("a"), 7, QStringLiteral("e@x.de"), Topf::erledigt, 6),
        };
        records[4].geld = true;
        records[5].geld = true;
        records[5].eigene = true;
        const auto overview = MailOverview::fromHeads(records);
        QCOMPARE(overview.weg.size(), size_t(2));
        // The group holds uids 1, 2 and 3: three mails, two of them unread, the newest at minute
        // 3. The accounts follow the dates of their mails, so "b" precedes "a".
        const SenderGruppe expected{QStringLiteral("s@x.de"), 3, 2, records[1].datum,
                                    QStringList{QStringLiteral("b"), QStringLiteral("a")}};
        QCOMPARE(overview.weg.at(0), expected);
        // Senders are grouped by exact spelling, so the capital S makes a group of its own. It
        // comes second although its mail at minute 9 is the newest of all.
        QCOMPARE(overview.weg.at(1).von, QStringLiteral("S@x.de"));
        QCOMPARE(overview.hinweise.size(), size_t(1));
        QCOMPARE(overview.erledigt, 2);
        // Uids 5 and 6 both carry the money flag, but 6 is an own mail that is already done and
        // stays out of the list.
        QCOMPARE(overview.geld.size(), size_t(1));
        QCOMPARE(overview.geld.front().uid, 5);
        // Uids 1, 3, 5 and 6 are unread. The two in weg are left out, and the done mail stays in,
        // newest first.
        QCOMPARE(overview.neu.size(), size_t(2));
        QCOMPARE(overview.neu.at(0).uid, 6);
        QCOMPARE(overview.neu.at(1).uid, 5);
        QCOMPARE(MailOverview::fromHeads({}), MailOverview());
    }
    void newestFirstOrder_data()
    {
        QTest::addColumn<QList<QDateTime>>("dates");
        QTest::addColumn<QList<qint64>>("uids");
        const auto at = [](int hour, int minute) {
            return QDateTime(QDate(2026, 12, 1), QTime(hour, minute), Qt::UTC);
        };
        // The uids are the positions counted from 1. Positions 2 and 4 share the later time, 1 and
        // 3 the earlier one, and each pair keeps its input order, so the sort has to be stable.
        QTest::newRow("same dates keep their order")
            << QList<QDateTime>{at(10, 0), at(10, 5), at(10, 0), at(10, 5)} << QList<qint64>{2, 4, 1, 3};
        // The 1960 date lies before the epoch. If an invalid date were read as time zero it would
        // come ahead of position 4, so it needs a rule of its own.
        QTest::newRow("an invalid date is the oldest")
            << QList<QDateTime>{QDateTime(), at(10, 0), QDateTime(), QDateTime(QDate(1960, 1, 1), QTime(9, 0), Qt::UTC)}
            << QList<qint64>{2, 4, 1, 3};
        // 10:00 at two hours ahead of UTC is 08:00 UTC, the same instant as position 3. The two
        // tie and keep their order behind 09:00.
        QTest::newRow("offsets compare by the instant")
            << QList<QDateTime>{QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::OffsetFromUTC, 7200), at(9, 0),
                                at(8, 0)}
            << QList<qint64>{2, 1, 3};
    }

    void newestFirstOrder()
    {
        QFETCH(QList<QDateTime>, dates);
        QFETCH(QList<qint64>, uids);
        std::vector<MailKopf> records;
        for (qsizetype i = 0; i < dates.size(); ++i) {
            // Unread and in hinweis, so that each record also reaches the neu list checked at the
            // end. The minute is a placeholder that the row's date replaces.
            MailKopf record = bucketed(QStringLiteral("a"), i + 1, QStringLiteral("s@x.de"), Topf::hinweis, 0, true);
            record.datum = dates.at(i);
            records.push_back(record);
        }
        QList<qint64> sorted;
        for (const MailKopf* record : newestFirst(records))
            sorted << record->uid;
        QCOMPARE(sorted, uids);
        // The overview lists its mails in the same order.
        QList<qint64> listed;
        // neu is a data member, so binding the loop to it keeps the temporary overview alive until
        // the loop ends.
        for (const MailKopf& record : MailOverview::fromHeads(records).neu)
            listed << record.uid;
        QCOMPARE(listed, uids);
    }
};

TAVRIN_TEST(InboxRulesTest)
#include "InboxRulesTest.moc"
