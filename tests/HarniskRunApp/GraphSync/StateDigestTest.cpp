/*
 * Checks the digest of a list of rows and the verdict drawn from a local and a remote position.
 * For the digest, each case spells out the bytes that should be hashed, in their sorted order, and
 * digestOfRows() hashes them itself to compare. Order and content follow different rules: rows are
 * sorted by composed text and by scalar, yet hashed exactly as stored. For the verdict,
 * inferStatus() turns sequence numbers and digests into a status, and action() turns that status
 * alone into what to do next.
 */
#include "HarniskRunApp/GraphSync/GraphSyncDigest.h"
#include "tests/support/TestRegistry.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

using Rows = std::vector<GraphSyncStateRow>;

// Gives lower-case hex, the form that compute() must return, since the texts are compared exactly.
QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

// One digest over a set of rows, whatever order they come in, and the verdict of two positions.
class StateDigestTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void digestOfRows_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QByteArray>("hashed"); // the bytes the digest is of, in their order
        QTest::newRow("no rows") << Rows{} << QByteArray();
        // Each row is hashed as table, 0x1F, key, 0x1F, payload and a newline. The literals are
        // cut after \x1F where a hex digit follows, because the escape would otherwise take in the
        // "a" of "alpha" or the "b" of "beta".
        QTest::newRow("sorted by key") << Rows{{u"notes"_qs, u"beta"_qs, u"[1]"_qs},
                                               {u"notes"_qs, u"alpha"_qs, u"[]"_qs}}
                                       << QByteArray("notes\x1F"
                                                     "alpha\x1F[]\nnotes\x1F"
                                                     "beta\x1F[1]\n");
        // The table decides first, so a/b comes before b/a although its key is the larger one.
        QTest::newRow("table before key") << Rows{{u"b"_qs, u"a"_qs, u"1"_qs}, {u"a"_qs, u"b"_qs, u"2"_qs}}
                                          << QByteArray("a\x1F"
                                                        "b\x1F"
                                                        "2\nb\x1F"
                                                        "a\x1F"
                                                        "1\n");
        // e + U+0301 is U+00E9 in NFC, after "f"; hashed as stored.
        QTest::newRow("NFC order, stored bytes")
            << Rows{{QString::fromUtf16(u"e\u0301"), u"k"_qs, u"1"_qs}, {u"f"_qs, u"k"_qs, u"2"_qs}}
            << QByteArray("f\x1Fk\x1F"
                          "2\ne\xCC\x81\x1Fk\x1F"
                          "1\n");
        // U+FF61 is one UTF-16 unit above the emoji's leading surrogate, but a smaller scalar.
        QTest::newRow("scalar order, not UTF-16 units") << Rows{{QString::fromUtf16(u"\U0001F600"), u"k"_qs, u"1"_qs},
                                                                {QString::fromUtf16(u"\uFF61"), u"k"_qs, u"2"_qs}}
                                                        << QByteArray("\xEF\xBD\xA1\x1Fk\x1F"
                                                                      "2\n\xF0\x9F\x98\x80\x1Fk\x1F"
                                                                      "1\n");
        // The keys share their "a" and then differ by scalar: U+FF61 is below U+1F600, though the
        // leading surrogate D83D is below FF61. This covers the rule inside a key, where the case
        // above covers it in a table name.
        QTest::newRow("scalar order early in keys") << Rows{{u"t"_qs, QString::fromUtf16(u"a\U0001F600"), u"1"_qs},
                                                            {u"t"_qs, QString::fromUtf16(u"a\uFF61"), u"2"_qs}}
                                                    << QByteArray("t\x1F"
                                                                  "a\xEF\xBD\xA1\x1F"
                                                                  "2\nt\x1F"
                                                                  "a\xF0\x9F\x98\x80\x1F"
                                                                  "1\n");
        // The length is given because the bytes hold a zero, at which a plain literal would end: 6
        // bytes for the row with "k" and 7 for the row with the extra U+0000 make 13.
        QTest::newRow("a key, then the same with U+0000 after it")
            << Rows{{u"t"_qs, u"k"_qs + QChar(0), u"1"_qs}, {u"t"_qs, u"k"_qs, u"2"_qs}}
            << QByteArray("t\x1Fk\x1F"
                          "2\nt\x1Fk\0\x1F"
                          "1\n",
                          13);
        // Keys longer than four units that differ past their fourth, one of them by a surrogate.
        QTest::newRow("scalar order deep in long keys")
            << Rows{{u"records"_qs, QString::fromUtf16(u"entry-2024-\U0001F600"), u"1"_qs},
                    {u"records"_qs, QString::fromUtf16(u"entry-2024-\uFF61"), u"2"_qs},
                    {u"records"_qs, u"entry-2023-z"_qs, u"3"_qs}}
            << QByteArray("records\x1F"
                          "entry-2023-z\x1F"
                          "3\nrecords\x1F"
                          "entry-2024-\xEF\xBD\xA1\x1F"
                          "2\nrecords\x1F"
                          "entry-2024-\xF0\x9F\x98\x80\x1F"
                          "1\n");
        // The only difference is the sixth unit, "a" against "b", so an order that looked at just
        // the first four would leave the rows as given.
        QTest::newRow("long keys that differ in one unit")
            << Rows{{u"t"_qs, u"item-b-01"_qs, u"1"_qs}, {u"t"_qs, u"item-a-01"_qs, u"2"_qs}}
            << QByteArray("t\x1Fitem-a-01\x1F"
                          "2\nt\x1Fitem-b-01\x1F"
                          "1\n");
        // The table met first is not the first in order.
        QTest::newRow("tables in order, then keys") << Rows{{u"tags"_qs, u"b"_qs, u"1"_qs},
                                                            {u"notes"_qs, u"z"_qs, u"2"_qs},
                                                            {u"tags"_qs, u"a"_qs, u"3"_qs},
                                                            {u"notes"_qs, u"a"_qs, u"4"_qs}}
                                                    << QByteArray("notes\x1F"
                                                                  "a\x1F"
                                                                  "4\nnotes\x1Fz\x1F"
                                                                  "2\ntags\x1F"
                                                                  "a\x1F"
                                                                  "3\ntags\x1F"
                                                                  "b\x1F"
                                                                  "1\n");
        // The payload never breaks a tie: "second" stays ahead of "first" because it was given
        // first. For rows with equal table and key the digest therefore depends on the order of
        // the input, unlike for distinct rows.
        QTest::newRow("equal keys keep their order")
            << Rows{{u"t"_qs, u"k"_qs, u"second"_qs}, {u"t"_qs, u"k"_qs, u"first"_qs}}
            << QByteArray("t\x1Fk\x1Fsecond\nt\x1Fk\x1F"
                          "first\n");
        // Each text's UTF-8 is its own, as the payload digest writes it: an unpaired surrogate is
        // '?', and one closing a text never pairs with one opening the next.
        QTest::newRow("unpaired surrogates")
            << Rows{{u"t"_qs + QChar(0xD83D), QChar(0xDE00) + u"k"_qs, u"x"_qs + QChar(0xD83D)}}
            << QByteArray("t?\x1F?k\x1Fx?\n");
        // A newline in the key and 0x1F in the payload go into the hash as they are, so the bytes
        // are no format to split back into rows.
        QTest::newRow("separators inside texts unescaped") << Rows{{u"t"_qs, u"a\nb"_qs, u"x\x1Fy"_qs}}
                                                           << QByteArray("t\x1F"
                                                                         "a\nb\x1Fx\x1Fy\n");
    }
    void digestOfRows()
    {
        QFETCH(Rows, rows);
        QFETCH(QByteArray, hashed);
        const GraphSyncStateDigest digest = GraphSyncDigest::compute(rows);
        QCOMPARE(digest.digest, sha256(hashed));
        // Rows are counted, not distinct keys: the case with one key twice has an object count of
        // 2.
        QCOMPARE(digest.objectCount, qint64(rows.size()));
        // The counts per table must add up to the same total, so no row is left out or counted
        // under two tables.
        qint64 counted = 0;
        for (auto it = digest.tableCounts.begin(); it != digest.tableCounts.end(); ++it)
            counted += it.value();
        QCOMPARE(counted, qint64(rows.size()));
    }

    void knownDigests()
    {
        // The expected text is written out, so this check doesn't depend on sha256() above, which
        // would hide a change made to both sides alike. No rows means no bytes are hashed.
        QCOMPARE(GraphSyncDigest::compute({}).digest,
                 u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_qs);
        const GraphSyncStateDigest two = GraphSyncDigest::compute({{u"notes"_qs, u"beta"_qs, u"[1]"_qs},
                                                                   {u"notes"_qs, u"alpha"_qs, u"[]"_qs},
                                                                   {u"tags"_qs, u"x"_qs, u"{}"_qs}});
        // Three rows in two tables give 2 for "notes" and 1 for "tags"; a table without rows has
        // no entry.
        QCOMPARE(two.tableCounts, (QMap<QString, qint64>{{u"notes"_qs, 2}, {u"tags"_qs, 1}}));
        // Spacing is part of the text: equal JSON values, other digests.
        QVERIFY(GraphSyncDigest::compute({{u"t"_qs, u"k"_qs, u"[1,2]"_qs}}).digest
                != GraphSyncDigest::compute({{u"t"_qs, u"k"_qs, u"[1, 2]"_qs}}).digest);
    }

    void status_data()
    {
        QTest::addColumn<qint64>("localSeq");
        QTest::addColumn<std::optional<QString>>("localDigest");
        QTest::addColumn<qint64>("remoteSeq");
        QTest::addColumn<QString>("remoteDigest");
        QTest::addColumn<GraphSyncStatus>("status");
        QTest::addColumn<GraphSyncAction>("action");
        using S = GraphSyncStatus;
        using A = GraphSyncAction;
        const std::optional<QString> none;
        // A missing or empty local digest is settled first, before the sequence numbers count.
        // Here they are equal at 5, and in the next case 1 against 9 would otherwise read as
        // behind; both give unknown and a pull.
        QTest::newRow("empty local digest")
            << qint64(5) << std::optional(QString()) << qint64(5) << u"d"_qs << S::unknown << A::pull;
        QTest::newRow("no local digest, other seqs")
            << qint64(1) << none << qint64(9) << u"d"_qs << S::unknown << A::pull;
        QTest::newRow("same") << qint64(7) << std::optional(u"d"_qs) << qint64(7) << u"d"_qs << S::inSync << A::noop;
        // Digests are compared only when the sequence numbers are equal. At 7 and 7, "d" against
        // "e" means the same history led to different rows, which a pull of later changes can't
        // mend, so everything is synchronised anew.
        QTest::newRow("other digest") << qint64(7) << std::optional(u"d"_qs) << qint64(7) << u"e"_qs << S::diverged
                                      << A::fullResync;
        // The comparison is exact, so a side that wrote its digest in capitals would count as
        // diverged.
        QTest::newRow("hex case matters")
            << qint64(7) << std::optional(u"ab"_qs) << qint64(7) << u"AB"_qs << S::diverged << A::fullResync;
        // At 6 against 7 the local side is behind even though both digests are "d": a lower
        // sequence number is enough.
        QTest::newRow("behind whatever the digests")
            << qint64(6) << std::optional(u"d"_qs) << qint64(7) << u"d"_qs << S::behind << A::pull;
        // Likewise 8 against 7 is ahead in spite of the different digests, and the action is to
        // hold, not to pull.
        QTest::newRow("ahead") << qint64(8) << std::optional(u"d"_qs) << qint64(7) << u"x"_qs << S::ahead << A::hold;
        // Only an empty local digest means unknown. An empty remote one is just a digest that
        // doesn't match.
        QTest::newRow("empty remote digest")
            << qint64(7) << std::optional(u"d"_qs) << qint64(7) << QString() << S::diverged << A::fullResync;
    }
    void status()
    {
        QFETCH(qint64, localSeq);
        QFETCH(std::optional<QString>, localDigest);
        QFETCH(qint64, remoteSeq);
        QFETCH(QString, remoteDigest);
        QFETCH(GraphSyncStatus, status);
        QCOMPARE(GraphSyncDigest::inferStatus(localSeq, localDigest, remoteSeq, remoteDigest), status);
        // The action is asked for the expected status and not for the inferred one, so the two
        // steps are checked separately.
        QTEST(GraphSyncDigest::action(status), "action");
    }
};

TAVRIN_TEST(StateDigestTest)

#include "StateDigestTest.moc"
