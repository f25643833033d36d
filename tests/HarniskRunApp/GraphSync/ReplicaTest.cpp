/*
 * Feeds rows and pulled changes into a replica and checks which rows remain, with what payload
 * text and what digest. Rows enter in three ways: through the constructor, through apply() with
 * changes, or through upsertRow(). The first keeps the payload text it is given, while upsertRow()
 * rewrites the value in canonical form, and that decides whether two replicas with equal JSON
 * values have equal digests. The helpers build changes that all aim at one row, and turn a replica
 * into a sorted list that can be compared.
 */
#include "HarniskRunApp/GraphSync/GraphSyncDigest.h"
#include "HarniskRunApp/GraphSync/GraphSyncReplica.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateBuilder.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

using Op = GraphSyncOperation;

// Each change names the same row, table "t" and key "k", so a test sees only the effect of the
// sequence number, the operation and the payload.
GraphSyncPulledChange change(qint64 seq, Op operation, std::optional<GraphSyncJsonValue> payload = std::nullopt)
{
    return {seq,          u"p"_qs,     u"i"_qs, std::nullopt, u"t"_qs, u"k"_qs, operation, std::move(payload),
            std::nullopt, std::nullopt};
}

QStringList listed(const GraphSyncReplica& replica)
{
    QStringList rows;
    for (const GraphSyncStateRow& row : replica.stateRows())
        rows << row.tableName + u'|' + row.rowKey + u'|' + row.payloadJson;
    // Sorting here keeps the tests free of whatever order stateRows() returns.
    rows.sort();
    return rows;
}

} // namespace

// The in-memory copy of the synchronised rows.
class ReplicaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows are the pair (table, key): colons inside names neither merge rows nor move.
    void rowsAreKeyedByThePair()
    {
        const GraphSyncReplica replica({{u"alpha:"_qs, u"beta"_qs, u"1"_qs},
                                        {u"alpha"_qs, u":beta"_qs, u"2"_qs},
                                        {u"a::b"_qs, u"c::"_qs, u"3"_qs}});
        // Joined with a colon, the first two pairs would both read "alpha::beta" and leave two
        // rows instead of three.
        QCOMPARE(replica.count(), qsizetype(3));
        QCOMPARE(listed(replica), (QStringList{u"a::b|c::|3"_qs, u"alpha:|beta|1"_qs, u"alpha|:beta|2"_qs}));
        QCOMPARE(replica.stateDigest(), GraphSyncDigest::compute(replica.stateRows()));
    }

    void changesThatDoNothing()
    {
        GraphSyncReplica replica;
        QVERIFY(!replica.payloadJson(u"t"_qs, u"k"_qs));
        // Removing a row that isn't there is no error, and an insert without a payload adds no
        // row, so the count stays 0.
        replica.apply(change(1, Op::remove));
        replica.apply(change(2, Op::insert));
        QCOMPARE(replica.count(), qsizetype(0));
        // An update with a payload creates the row when it is missing. The one after it has no
        // payload and must leave the stored "1" alone, neither clearing nor removing the row.
        replica.apply(change(3, Op::update, GraphSyncJsonValue::number(1)));
        replica.apply(change(4, Op::update));
        QCOMPARE(replica.payloadJson(u"t"_qs, u"k"_qs), std::optional(u"1"_qs));
    }

    void sequenceOrder_data()
    {
        QTest::addColumn<bool>("sortBySequence");
        QTest::addColumn<bool>("present");
        QTest::newRow("sorted: the insert comes last") << true << true;
        QTest::newRow("in list order: the delete comes last") << false << false;
    }
    void sequenceOrder()
    {
        QFETCH(bool, sortBySequence);
        GraphSyncReplica replica;
        // Sorted, the changes run 3, 4, 5 and the row is inserted, removed and inserted again. In
        // list order they run 5, 3, 4, so the removal has the last word and the row is gone.
        replica.apply({change(5, Op::insert, GraphSyncJsonValue::array({})),
                       change(3, Op::insert, GraphSyncJsonValue()), change(4, Op::remove)},
                      sortBySequence);
        QTEST(replica.payloadJson(u"t"_qs, u"k"_qs).has_value(), "present");
    }

    // Values that arrive are stored as canonical text; rows given at the start keep theirs.
    void canonicalPayloads()
    {
        const QByteArray spaced = R"({ "b": [1, 2.50], "a": "x" })";
        const QByteArray reordered = R"({"a":"x","b":[1,2.5]})";
        const GraphSyncStateRow fromSpaced = GraphSyncStateBuilder::makeRow(
            u"t"_qs, u"k"_qs, QJsonDocument::fromJson(spaced).object().toVariantMap());
        const GraphSyncStateRow fromOther = GraphSyncStateBuilder::makeRow(
            u"t"_qs, u"k"_qs, QJsonDocument::fromJson(reordered).object().toVariantMap());
        // The canonical form has no spaces, puts "a" before "b" and writes 2.50 as 2.5, so both
        // spellings give one text.
        QCOMPARE(fromSpaced.payloadJson, QString::fromUtf8(reordered));
        QCOMPARE(fromSpaced.payloadJson, fromOther.payloadJson);
        GraphSyncReplica received;
        received.upsertRow(u"t"_qs, u"k"_qs, GraphSyncJsonValue::fromJson(QJsonDocument::fromJson(spaced).object()));
        // A value that arrives through upsertRow() must digest like a row built by makeRow(), or
        // two sides with the same data would seem to differ.
        QCOMPARE(received.stateDigest(), GraphSyncReplica({fromSpaced}).stateDigest());
        const GraphSyncReplica kept({{u"t"_qs, u"k"_qs, QString::fromUtf8(spaced)}});
        QCOMPARE(kept.payloadJson(u"t"_qs, u"k"_qs), std::optional(QString::fromUtf8(spaced)));
        // The digest covers the stored text, so the spaced payload gives another digest although
        // its JSON value is equal.
        QVERIFY(kept.stateDigest().digest != received.stateDigest().digest);
        received.deleteRow(u"t"_qs, u"k"_qs);
        QCOMPARE(received.count(), qsizetype(0));
    }
};

TAVRIN_TEST(ReplicaTest)

#include "ReplicaTest.moc"
