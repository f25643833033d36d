/*
 * Checks how GraphSyncDeltaPlanner compares the fingerprint of the last upload with the current
 * rows and yields numbered changes plus the next fingerprint. Rows are matched by table and key,
 * and their payload digests tell whether they changed. Inserts and updates come first, in the
 * order of the current rows, then deletes in key order. The table-driven tests state plans as
 * short strings and repeat them for sorted, unsorted and duplicate input. The final test sends a
 * plan through a GraphSyncReplica and compares digests.
 */
#include "HarniskRunApp/GraphSync/GraphSyncDeltaPlanner.h"
#include "HarniskRunApp/GraphSync/GraphSyncDigest.h"
#include "HarniskRunApp/GraphSync/GraphSyncReplica.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateBuilder.h"
#include "tests/support/TestRegistry.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

using Rows = std::vector<GraphSyncStateRow>;
using Op = GraphSyncOperation;

// One change as "seq op table/key".
QStringList described(const GraphSyncDeltaPlan& plan)
{
    // Reads clientSeq without a check, since a plan is expected to number each change.
    QStringList lines;
    for (const GraphSyncUploadChange& change : plan.changes)
        lines << u"%1 %2 %3/%4"_qs.arg(*change.clientSeq)
                     .arg(enumToString(change.operation), change.tableName, change.rowKey);
    return lines;
}

GraphSyncDeltaPlan planned(const std::optional<GraphSyncStateFingerprint>& previous, const Rows& current,
                           qint64 start = 1)
{
    // The fixed stamp keeps plans comparable between runs. This helper returns a plain value and
    // so cannot use QVERIFY; a refused plan ends the run with its error.
    Result<GraphSyncDeltaPlan> plan = GraphSyncDeltaPlanner::planChanges(previous, current, start, u"T"_qs);
    if (!plan)
        qFatal("no plan: %s", qPrintable(plan.error()));
    return std::move(plan).value();
}

// The changes a service hands back for an upload.
std::vector<GraphSyncPulledChange> pulled(const GraphSyncDeltaPlan& plan)
{
    std::vector<GraphSyncPulledChange> changes;
    // The service's own sequence is set 100 apart from the client's, so mixing up the two would
    // not go unnoticed. Operation, payload and stamp pass through unchanged.
    for (const GraphSyncUploadChange& change : plan.changes)
        changes.push_back({*change.clientSeq + 100, u"p"_qs, u"i"_qs, change.clientSeq, change.tableName, change.rowKey,
                           change.operation, change.payload, change.changedAt, std::nullopt});
    return changes;
}

// The fingerprint of rows taken as they are listed, each digest the SHA-256 of the payload's
// UTF-8 as lower-case hex.
GraphSyncStateFingerprint fingerprintAsListed(const Rows& rows)
{
    // Built without the planner, so a test can hand over an unsorted fingerprint and check the
    // resulting one without trusting makeFingerprint().
    GraphSyncStateFingerprint fingerprint;
    for (const GraphSyncStateRow& listed : rows)
        fingerprint.rows.push_back(
            {listed.tableName, listed.rowKey,
             QString::fromLatin1(
                 QCryptographicHash::hash(listed.payloadJson.toUtf8(), QCryptographicHash::Sha256).toHex())});
    return fingerprint;
}

GraphSyncStateRow row(const QString& table, const QString& key, const QVariant& payload)
{
    // makeRow() writes the payload in canonical form; rows made by hand in the tables keep their
    // payload text as typed.
    return GraphSyncStateBuilder::makeRow(table, key, payload);
}

} // namespace

// From the fingerprint of the last upload and the current rows to the changes of the next one.
class DeltaPlannerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plans_data()
    {
        QTest::addColumn<Rows>("before"); // empty with `fresh`: no fingerprint at all
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<Rows>("now");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<QStringList>("changes");
        // b2 has the key of b with another payload, so it stands for an update of b.
        const GraphSyncStateRow a{u"t"_qs, u"a"_qs, u"[1]"_qs}, b{u"t"_qs, u"b"_qs, u"[2]"_qs},
            c{u"t"_qs, u"c"_qs, u"[3]"_qs}, b2{u"t"_qs, u"b"_qs, u"[22]"_qs};
        // Changes follow the rows as given: c gets number 1 although a sorts before it.
        QTest::newRow("no fingerprint: inserts in the rows' order")
            << Rows{} << true << Rows{c, a} << qint64(1) << QStringList{u"1 insert t/c"_qs, u"2 insert t/a"_qs};
        // Order alone is no change; both rows are matched by key.
        QTest::newRow("nothing changed") << Rows{a, b} << false << Rows{b, a} << qint64(1) << QStringList{};
        // Deletes are sorted although the previous rows were given as c, a, b. Numbering simply
        // counts up through zero: -1, 0, 1.
        QTest::newRow("all gone: deletes in key order, from a negative start")
            << Rows{c, a, b} << false << Rows{} << qint64(-1)
            << QStringList{u"-1 delete t/a"_qs, u"0 delete t/b"_qs, u"1 delete t/c"_qs};
        // Unchanged rows use up no number, so the update of b gets the start value 5.
        QTest::newRow("a changed row between unchanged ones takes the first number")
            << Rows{a, b, c} << false << Rows{a, b2, c} << qint64(5) << QStringList{u"5 update t/b"_qs};
        // c is new and takes 1, b changed and takes 2, and a, which no current row claims, is
        // deleted last with 3.
        QTest::newRow("inserts and updates before deletes")
            << Rows{a, b} << false << Rows{c, b2} << qint64(1)
            << QStringList{u"1 insert t/c"_qs, u"2 update t/b"_qs, u"3 delete t/a"_qs};
        // Digests cover the payload text as it stands. The two texts mean the same JSON but differ
        // in bytes, so the row counts as updated.
        QTest::newRow("other spacing is a change") << Rows{a} << false << Rows{{u"t"_qs, u"a"_qs, u"[ 1 ]"_qs}}
                                                   << qint64(1) << QStringList{u"1 update t/a"_qs};
        // A previous entry can be claimed once. The first row takes it and is unchanged; the
        // second finds none left and is an insert despite its equal payload.
        QTest::newRow("a key twice: the second is an insert")
            << Rows{a} << false << Rows{a, a} << qint64(1) << QStringList{u"1 insert t/a"_qs};
        // The next fingerprint is the one of the rows as given, each digest with its own row.
        QTest::newRow("a key twice with other payloads, unsorted")
            << Rows{c, b, a} << false << Rows{c, b2, a, b} << qint64(1)
            << QStringList{u"1 update t/b"_qs, u"2 insert t/b"_qs};
    }
    void plans()
    {
        QFETCH(Rows, before);
        QFETCH(bool, fresh);
        QFETCH(Rows, now);
        QFETCH(qint64, start);
        // A missing fingerprint and one without rows are different inputs, which is why the flag
        // exists beside the empty list.
        const std::optional<GraphSyncStateFingerprint> previous = fresh
            ? std::nullopt
            : std::optional(GraphSyncDeltaPlanner::makeFingerprint(before));
        const GraphSyncDeltaPlan plan = planned(previous, now, start);
        QTEST(described(plan), "changes");
        QCOMPARE(plan.fingerprint, GraphSyncDeltaPlanner::makeFingerprint(now));
        // Duplicate keys keep an entry for each row; the fingerprint does not fold them.
        QCOMPARE(plan.fingerprint.rows.size(), now.size());
        for (const GraphSyncUploadChange& change : plan.changes) {
            QCOMPARE(change.changedAt, u"T"_qs);
            // Inserts and updates carry a payload, removals none.
            QCOMPARE(change.payload.has_value(), change.operation != Op::remove);
        }
    }

    // A fingerprint in state row order is matched in one walk, any other through a map; either
    // way the plan and the next fingerprint (given here in state row order) are the same.
    void matchesEveryPreviousOrder_data()
    {
        QTest::addColumn<Rows>("before"); // listed as the fingerprint holds them
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<Rows>("now");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<Rows>("next");
        // Takes the payload as finished text, so the digest in the expectation is that of exactly
        // these characters.
        const auto r = [](const QString& table, const QString& key, const QString& payload) {
            return GraphSyncStateRow{table, key, payload};
        };
        const Rows sorted{r(u"t"_qs, u"a"_qs, u"[1]"_qs), r(u"t"_qs, u"b"_qs, u"[2]"_qs),
                          r(u"t"_qs, u"c"_qs, u"[3]"_qs), r(u"t"_qs, u"d"_qs, u"[4]"_qs),
                          r(u"t"_qs, u"e"_qs, u"[5]"_qs)};
        // Traced against the sorted rows: d and c are unchanged, bb is insert 1, b is update 2,
        // and the unclaimed a and e become deletes 3 and 4.
        const Rows now{r(u"t"_qs, u"d"_qs, u"[4]"_qs), r(u"t"_qs, u"bb"_qs, u"[9]"_qs), r(u"t"_qs, u"b"_qs, u"[22]"_qs),
                       r(u"t"_qs, u"c"_qs, u"[3]"_qs)};
        const QStringList changes{u"1 insert t/bb"_qs, u"2 update t/b"_qs, u"3 delete t/a"_qs, u"4 delete t/e"_qs};
        // The next fingerprint is in state row order whatever the order of the current rows; "b"
        // comes before its extension "bb".
        const Rows next{r(u"t"_qs, u"b"_qs, u"[22]"_qs), r(u"t"_qs, u"bb"_qs, u"[9]"_qs),
                        r(u"t"_qs, u"c"_qs, u"[3]"_qs), r(u"t"_qs, u"d"_qs, u"[4]"_qs)};
        QTest::newRow("sorted: deletes at both ends, an insert between, a changed row")
            << sorted << false << now << changes << next;
        // The same rows reversed cannot be matched in one walk, yet the expectations are the very
        // same objects as above.
        QTest::newRow("unsorted, as a file may hold it")
            << Rows(sorted.rbegin(), sorted.rend()) << false << now << changes << next;
        // Table a comes before table b although its key z is greater than a. Comparing keys first
        // would take this input for unsorted.
        QTest::newRow("sorted by key within a table, the tables first")
            << Rows{r(u"a"_qs, u"z"_qs, u"[1]"_qs), r(u"b"_qs, u"a"_qs, u"[2]"_qs)} << false
            << Rows{r(u"b"_qs, u"a"_qs, u"[3]"_qs)} << QStringList{u"1 update b/a"_qs, u"2 delete a/z"_qs}
            << Rows{r(u"b"_qs, u"a"_qs, u"[3]"_qs)};
        // t/b is stored with [2] and then [7]. The current [7] equals the later one, so nothing is
        // updated, and the earlier row causes no delete either.
        QTest::newRow("a key twice: the later row counts")
            << Rows{r(u"t"_qs, u"a"_qs, u"[1]"_qs), r(u"t"_qs, u"b"_qs, u"[2]"_qs), r(u"t"_qs, u"b"_qs, u"[7]"_qs),
                    r(u"t"_qs, u"c"_qs, u"[3]"_qs)}
            << false << Rows{r(u"t"_qs, u"c"_qs, u"[3]"_qs), r(u"t"_qs, u"b"_qs, u"[7]"_qs)}
            << QStringList{u"1 delete t/a"_qs} << Rows{r(u"t"_qs, u"b"_qs, u"[7]"_qs), r(u"t"_qs, u"c"_qs, u"[3]"_qs)};
        // Composed and decomposed, one key: the delete names the later row.
        QTest::newRow("a key twice under canonical equality")
            << Rows{r(u"t"_qs, u"\u00e9"_qs, u"[1]"_qs), r(u"t"_qs, u"e\u0301"_qs, u"[2]"_qs)} << false << Rows{}
            << QStringList{u"1 delete t/e\u0301"_qs} << Rows{};
        // The decomposed stored key matches the composed current one, so there is no change, but
        // the next fingerprint takes the current spelling.
        QTest::newRow("the same key in other forms matches")
            << Rows{r(u"t"_qs, u"d"_qs, u"[2]"_qs), r(u"t"_qs, u"e\u0301"_qs, u"[1]"_qs)} << false
            << Rows{r(u"t"_qs, u"\u00e9"_qs, u"[1]"_qs), r(u"t"_qs, u"d"_qs, u"[2]"_qs)} << QStringList{}
            << Rows{r(u"t"_qs, u"d"_qs, u"[2]"_qs), r(u"t"_qs, u"\u00e9"_qs, u"[1]"_qs)};
        // U+E000 orders before U+10000 by scalar, after it by UTF-16 unit.
        QTest::newRow("sorted by scalar, not by UTF-16 unit")
            << Rows{r(u"t"_qs, u"\ue000"_qs, u"[1]"_qs), r(u"t"_qs, u"\U00010000"_qs, u"[2]"_qs),
                    r(u"t"_qs, u"\U00010001"_qs, u"[3]"_qs)}
            << false << Rows{r(u"t"_qs, u"\U00010000"_qs, u"[2]"_qs), r(u"t"_qs, u"\ue000"_qs, u"[5]"_qs)}
            << QStringList{u"1 update t/\ue000"_qs, u"2 delete t/\U00010001"_qs}
            << Rows{r(u"t"_qs, u"\ue000"_qs, u"[5]"_qs), r(u"t"_qs, u"\U00010000"_qs, u"[2]"_qs)};
        // The first t/a claims the stored entry, whose payload is [2], and becomes an update to
        // [1]. The second is an insert even though its payload is the stored one.
        QTest::newRow("current rows already sorted, a key twice")
            << Rows{r(u"t"_qs, u"a"_qs, u"[2]"_qs)} << false
            << Rows{r(u"t"_qs, u"a"_qs, u"[1]"_qs), r(u"t"_qs, u"a"_qs, u"[2]"_qs), r(u"t"_qs, u"b"_qs, u"[3]"_qs)}
            << QStringList{u"1 update t/a"_qs, u"2 insert t/a"_qs, u"3 insert t/b"_qs}
            << Rows{r(u"t"_qs, u"a"_qs, u"[1]"_qs), r(u"t"_qs, u"a"_qs, u"[2]"_qs), r(u"t"_qs, u"b"_qs, u"[3]"_qs)};
        // The sort must be stable: [1] was listed before [2] under the same key and has to stay
        // before it in the next fingerprint.
        QTest::newRow("current rows unsorted, a key twice, sorted stably")
            << Rows{r(u"t"_qs, u"a"_qs, u"[2]"_qs)} << false
            << Rows{r(u"t"_qs, u"b"_qs, u"[3]"_qs), r(u"t"_qs, u"a"_qs, u"[1]"_qs), r(u"t"_qs, u"a"_qs, u"[2]"_qs)}
            << QStringList{u"1 insert t/b"_qs, u"2 update t/a"_qs, u"3 insert t/a"_qs}
            << Rows{r(u"t"_qs, u"a"_qs, u"[1]"_qs), r(u"t"_qs, u"a"_qs, u"[2]"_qs), r(u"t"_qs, u"b"_qs, u"[3]"_qs)};
        // Both rows of a key held twice are claimed in the walk: their order is checked too.
        QTest::newRow("a key twice on both sides, in order")
            << Rows{r(u"t"_qs, u"a"_qs, u"[1]"_qs), r(u"t"_qs, u"a"_qs, u"[2]"_qs)} << false
            << Rows{r(u"t"_qs, u"a"_qs, u"[2]"_qs), r(u"t"_qs, u"a"_qs, u"[3]"_qs)} << QStringList{u"1 insert t/a"_qs}
            << Rows{r(u"t"_qs, u"a"_qs, u"[2]"_qs), r(u"t"_qs, u"a"_qs, u"[3]"_qs)};
        // The inserts keep the given order b, a while the next fingerprint is sorted a, b, so
        // sorting must not reorder the changes.
        QTest::newRow("sorted by table but not by key")
            << Rows{} << false << Rows{r(u"t"_qs, u"b"_qs, u"[2]"_qs), r(u"t"_qs, u"a"_qs, u"[1]"_qs)}
            << QStringList{u"1 insert t/b"_qs, u"2 insert t/a"_qs}
            << Rows{r(u"t"_qs, u"a"_qs, u"[1]"_qs), r(u"t"_qs, u"b"_qs, u"[2]"_qs)};
        // Two texts on one storage, one shorter: two keys.
        static const char16_t shared[] = u"ab";
        // Both keys start at the same address with lengths 2 and 1, and their payloads are equal.
        // A comparison that took equal pointers for equal texts would find no change at all here.
        QTest::newRow("texts on one storage, of other lengths")
            << Rows{r(u"t"_qs, QString::fromRawData(reinterpret_cast<const QChar*>(shared), 2), u"[1]"_qs)} << false
            << Rows{r(u"t"_qs, QString::fromRawData(reinterpret_cast<const QChar*>(shared), 1), u"[1]"_qs)}
            << QStringList{u"1 insert t/a"_qs, u"2 delete t/ab"_qs} << Rows{r(u"t"_qs, u"a"_qs, u"[1]"_qs)};
        // An empty fingerprint gives plain inserts, just as a missing one does.
        QTest::newRow("empty previous fingerprint")
            << Rows{} << false << Rows{r(u"t"_qs, u"b"_qs, u"[2]"_qs), r(u"t"_qs, u"a"_qs, u"[1]"_qs)}
            << QStringList{u"1 insert t/b"_qs, u"2 insert t/a"_qs}
            << Rows{r(u"t"_qs, u"a"_qs, u"[1]"_qs), r(u"t"_qs, u"b"_qs, u"[2]"_qs)};
        // Two tables out of order: the inserts follow the rows, the next fingerprint puts t/z
        // before u/a.
        QTest::newRow("no previous fingerprint")
            << Rows{} << true << Rows{r(u"u"_qs, u"a"_qs, u"[2]"_qs), r(u"t"_qs, u"z"_qs, u"[1]"_qs)}
            << QStringList{u"1 insert u/a"_qs, u"2 insert t/z"_qs}
            << Rows{r(u"t"_qs, u"z"_qs, u"[1]"_qs), r(u"u"_qs, u"a"_qs, u"[2]"_qs)};
        // With nothing to claim them, the five stored rows are deleted and the next fingerprint is
        // empty.
        QTest::newRow("no current rows") << sorted << false << Rows{}
                                         << QStringList{u"1 delete t/a"_qs, u"2 delete t/b"_qs, u"3 delete t/c"_qs,
                                                        u"4 delete t/d"_qs, u"5 delete t/e"_qs}
                                         << Rows{};
    }
    void matchesEveryPreviousOrder()
    {
        QFETCH(Rows, before);
        QFETCH(bool, fresh);
        QFETCH(Rows, now);
        QFETCH(Rows, next);
        // The fingerprint must keep the listed order here, since that order selects the way of
        // matching.
        const std::optional<GraphSyncStateFingerprint> previous = fresh ? std::nullopt
                                                                        : std::optional(fingerprintAsListed(before));
        const GraphSyncDeltaPlan plan = planned(previous, now);
        QTEST(described(plan), "changes");
        QCOMPARE(plan.fingerprint, fingerprintAsListed(next));
    }

    // A delete names the table and key as the fingerprint stored them, even where a table's
    // name holds the separator of the plan key.
    void deletesNameTheStoredPair()
    {
        // The literals are split because a hex escape takes as many hex digits as follow: \x1Fb
        // would be read as one character. Joined with \x1F, both pairs give the same text, a, b
        // and c with a separator between each.
        const Rows before{{u"a\x1F"
                           "b"_qs,
                           u"c"_qs, u"{}"_qs},
                          {u"a"_qs,
                           u"b\x1F"
                           "c"_qs,
                           u"[]"_qs}};
        const GraphSyncDeltaPlan plan = planned(GraphSyncDeltaPlanner::makeFingerprint(before), {});
        // Two deletes, although a key made by plain joining would be the same for both rows.
        QCOMPARE(plan.changes.size(), size_t(2));
        // A set, because this test is about the names and not about which delete comes first.
        QSet<std::pair<QString, QString>> deleted;
        for (const GraphSyncUploadChange& change : plan.changes)
            deleted.insert({change.tableName, change.rowKey});
        QCOMPARE(deleted,
                 (QSet<std::pair<QString, QString>>{{u"a\x1F"
                                                     "b"_qs,
                                                     u"c"_qs},
                                                    {u"a"_qs,
                                                     u"b\x1F"
                                                     "c"_qs}}));
    }

    void payloadsThatAreNoDocument()
    {
        // 42 is a JSON value but neither an object nor an array, and a lone brace does not parse.
        // Both make planChanges() return no plan instead of leaving the row out.
        const GraphSyncStateRow bare{u"t"_qs, u"a"_qs, u"42"_qs};
        QVERIFY(!GraphSyncDeltaPlanner::planChanges(std::nullopt, {bare}, 1, u"T"_qs));
        QVERIFY(!GraphSyncDeltaPlanner::planChanges(std::nullopt, {{u"t"_qs, u"a"_qs, u"{"_qs}}, 1, u"T"_qs));
        // Unchanged, it is never read.
        const auto same = GraphSyncDeltaPlanner::planChanges(GraphSyncDeltaPlanner::makeFingerprint({bare}), {bare}, 1);
        QVERIFY(same);
        QVERIFY(same->changes.empty());
    }

    void oneStampForThePlan()
    {
        // With the stamp argument left out, the planner supplies the time itself.
        const auto plan = GraphSyncDeltaPlanner::planChanges(
            std::nullopt, {{u"t"_qs, u"a"_qs, u"[]"_qs}, {u"t"_qs, u"b"_qs, u"[]"_qs}}, 1);
        QVERIFY(plan);
        // Expected is a UTC time with exactly three decimals, such as 2000-01-02T03:04:05.678Z.
        const QString stamp = *plan->changes.front().changedAt;
        QVERIFY2(
            QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"_qs).match(stamp).hasMatch(),
            qPrintable(stamp));
        // The two changes share one stamp; reading the clock for each change could give them
        // different ones.
        QCOMPARE(*plan->changes.back().changedAt, stamp);
    }

    // Planned, uploaded, pulled and applied elsewhere: the replica holds what the rows hold.
    // Names that differ only in where colons fall stay two rows.
    void planThenApplyGivesTheRowsDigest()
    {
        // 1 == 1 is simply a bool, so the payload is the bare text true. It is allowed because the
        // row stays unchanged and its payload is never read for an upload.
        const Rows before{row(u"notes"_qs, u"a"_qs, QVariantMap{{u"x"_qs, 1}}),
                          row(u"notes"_qs, u"b"_qs, QVariantList{}), row(u"alpha:"_qs, u"beta"_qs, 1 == 1)};
        // alpha: with beta and alpha with :beta both read alpha::beta when joined by a colon, so
        // the replica must keep table and key apart.
        const Rows now{row(u"notes"_qs, u"a"_qs, QVariantMap{{u"x"_qs, 2}, {u"é"_qs, u"ü"_qs}}),
                       row(u"alpha:"_qs, u"beta"_qs, true), row(u"alpha"_qs, u":beta"_qs, QVariantList{0.5}),
                       row(u"a::b"_qs, u"c"_qs, QVariantMap{})};
        GraphSyncReplica replica(before);
        // The starting states must agree first, or the comparison after apply() would say nothing
        // about the plan.
        QCOMPARE(replica.stateDigest(), GraphSyncDigest::compute(before));
        // The plan holds four changes: notes/a is updated, two rows are inserted and notes/b is
        // deleted. The unchanged row is not among them.
        const GraphSyncDeltaPlan plan = planned(GraphSyncDeltaPlanner::makeFingerprint(before), now);
        replica.apply(pulled(plan), true);
        // Three rows, minus one deleted, plus two inserted: 4, the size of the current rows.
        QCOMPARE(replica.count(), qsizetype(now.size()));
        QCOMPARE(replica.stateDigest(), GraphSyncDigest::compute(now));
        // The payload was parsed for the upload and written again by the replica, and it must come
        // back as the same canonical text for the digests to match.
        QCOMPARE(replica.payloadJson(u"alpha"_qs, u":beta"_qs), std::optional(u"[0.5]"_qs));
        // This row was never part of the upload, so it shows that applying the others left it
        // alone.
        QCOMPARE(replica.payloadJson(u"alpha:"_qs, u"beta"_qs), std::optional(u"true"_qs));
    }
};

TAVRIN_TEST(DeltaPlannerTest)

#include "DeltaPlannerTest.moc"
