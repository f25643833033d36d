#include "HarniskRunApp/GraphSync/GraphSyncDeltaPlanner.h"
#include "HarniskRunApp/GraphSync/GraphSyncDigest.h"
#include "HarniskRunApp/GraphSync/GraphSyncReplica.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateBuilder.h"
#include "tests/support/TestRegistry.h"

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
    QStringList lines;
    for (const GraphSyncUploadChange& change : plan.changes)
        lines << u"%1 %2 %3/%4"_qs.arg(*change.clientSeq)
                     .arg(enumToString(change.operation), change.tableName, change.rowKey);
    return lines;
}

GraphSyncDeltaPlan planned(const std::optional<GraphSyncStateFingerprint>& previous, const Rows& current,
                           qint64 start = 1)
{
    Result<GraphSyncDeltaPlan> plan = GraphSyncDeltaPlanner::planChanges(previous, current, start, u"T"_qs);
    if (!plan)
        qFatal("no plan: %s", qPrintable(plan.error()));
    return std::move(plan).value();
}

// The changes a service hands back for an upload.
std::vector<GraphSyncPulledChange> pulled(const GraphSyncDeltaPlan& plan)
{
    std::vector<GraphSyncPulledChange> changes;
    for (const GraphSyncUploadChange& change : plan.changes)
        changes.push_back({*change.clientSeq + 100, u"p"_qs, u"i"_qs, change.clientSeq, change.tableName, change.rowKey,
                           change.operation, change.payload, change.changedAt, std::nullopt});
    return changes;
}

GraphSyncStateRow row(const QString& table, const QString& key, const QVariant& payload)
{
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
        const GraphSyncStateRow a{u"t"_qs, u"a"_qs, u"[1]"_qs}, b{u"t"_qs, u"b"_qs, u"[2]"_qs},
            c{u"t"_qs, u"c"_qs, u"[3]"_qs}, b2{u"t"_qs, u"b"_qs, u"[22]"_qs};
        QTest::newRow("no fingerprint: inserts in the rows' order")
            << Rows{} << true << Rows{c, a} << qint64(1) << QStringList{u"1 insert t/c"_qs, u"2 insert t/a"_qs};
        QTest::newRow("nothing changed") << Rows{a, b} << false << Rows{b, a} << qint64(1) << QStringList{};
        QTest::newRow("all gone: deletes in key order, from a negative start")
            << Rows{c, a, b} << false << Rows{} << qint64(-1)
            << QStringList{u"-1 delete t/a"_qs, u"0 delete t/b"_qs, u"1 delete t/c"_qs};
        QTest::newRow("a changed row between unchanged ones takes the first number")
            << Rows{a, b, c} << false << Rows{a, b2, c} << qint64(5) << QStringList{u"5 update t/b"_qs};
        QTest::newRow("inserts and updates before deletes")
            << Rows{a, b} << false << Rows{c, b2} << qint64(1)
            << QStringList{u"1 insert t/c"_qs, u"2 update t/b"_qs, u"3 delete t/a"_qs};
        QTest::newRow("other spacing is a change") << Rows{a} << false << Rows{{u"t"_qs, u"a"_qs, u"[ 1 ]"_qs}}
                                                   << qint64(1) << QStringList{u"1 update t/a"_qs};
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
        const std::optional<GraphSyncStateFingerprint> previous = fresh
            ? std::nullopt
            : std::optional(GraphSyncDeltaPlanner::makeFingerprint(before));
        const GraphSyncDeltaPlan plan = planned(previous, now, start);
        QTEST(described(plan), "changes");
        QCOMPARE(plan.fingerprint, GraphSyncDeltaPlanner::makeFingerprint(now));
        QCOMPARE(plan.fingerprint.rows.size(), now.size());
        for (const GraphSyncUploadChange& change : plan.changes) {
            QCOMPARE(change.changedAt, u"T"_qs);
            QCOMPARE(change.payload.has_value(), change.operation != Op::remove);
        }
    }

    // A delete names the table and key as the fingerprint stored them, even where a table's
    // name holds the separator of the plan key.
    void deletesNameTheStoredPair()
    {
        const Rows before{{u"a\x1F"
                           "b"_qs,
                           u"c"_qs, u"{}"_qs},
                          {u"a"_qs,
                           u"b\x1F"
                           "c"_qs,
                           u"[]"_qs}};
        const GraphSyncDeltaPlan plan = planned(GraphSyncDeltaPlanner::makeFingerprint(before), {});
        QCOMPARE(plan.changes.size(), size_t(2));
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
        const auto plan = GraphSyncDeltaPlanner::planChanges(
            std::nullopt, {{u"t"_qs, u"a"_qs, u"[]"_qs}, {u"t"_qs, u"b"_qs, u"[]"_qs}}, 1);
        QVERIFY(plan);
        const QString stamp = *plan->changes.front().changedAt;
        QVERIFY2(
            QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"_qs).match(stamp).hasMatch(),
            qPrintable(stamp));
        QCOMPARE(*plan->changes.back().changedAt, stamp);
    }

    // Planned, uploaded, pulled and applied elsewhere: the replica holds what the rows hold.
    // Names that differ only in where colons fall stay two rows.
    void planThenApplyGivesTheRowsDigest()
    {
        const Rows before{row(u"notes"_qs, u"a"_qs, QVariantMap{{u"x"_qs, 1}}),
                          row(u"notes"_qs, u"b"_qs, QVariantList{}), row(u"alpha:"_qs, u"beta"_qs, 1 == 1)};
        const Rows now{row(u"notes"_qs, u"a"_qs, QVariantMap{{u"x"_qs, 2}, {u"é"_qs, u"ü"_qs}}),
                       row(u"alpha:"_qs, u"beta"_qs, true), row(u"alpha"_qs, u":beta"_qs, QVariantList{0.5}),
                       row(u"a::b"_qs, u"c"_qs, QVariantMap{})};
        GraphSyncReplica replica(before);
        QCOMPARE(replica.stateDigest(), GraphSyncDigest::compute(before));
        const GraphSyncDeltaPlan plan = planned(GraphSyncDeltaPlanner::makeFingerprint(before), now);
        replica.apply(pulled(plan), true);
        QCOMPARE(replica.count(), qsizetype(now.size()));
        QCOMPARE(replica.stateDigest(), GraphSyncDigest::compute(now));
        QCOMPARE(replica.payloadJson(u"alpha"_qs, u":beta"_qs), std::optional(u"[0.5]"_qs));
        QCOMPARE(replica.payloadJson(u"alpha:"_qs, u"beta"_qs), std::optional(u"true"_qs));
    }
};

TAVRIN_TEST(DeltaPlannerTest)

#include "DeltaPlannerTest.moc"
