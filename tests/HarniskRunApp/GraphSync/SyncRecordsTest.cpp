/*
 * Checks how the sync records and enums turn into JSON and back: the exact wire texts, which keys
 * are required, which values are refused, and how a missing position is filled from another key.
 * Nothing goes over a network; the tests feed JSON text to each record's fromJson through one
 * helper that turns a DecodeError into false. A record that decodes can be handed on to a callback
 * for a closer look. The larger groups are tables, in which a row gives the JSON, or a part of it,
 * and the expected result.
 */
#include "HarniskRunApp/GraphSync/GraphSyncAckResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncAction.h"
#include "HarniskRunApp/GraphSync/GraphSyncAuthentication.h"
#include "HarniskRunApp/GraphSync/GraphSyncCompareResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncListInstancesResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncOperation.h"
#include "HarniskRunApp/GraphSync/GraphSyncProject.h"
#include "HarniskRunApp/GraphSync/GraphSyncPullResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncRegisterInstanceResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateDigest.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateRow.h"
#include "HarniskRunApp/GraphSync/GraphSyncStatus.h"
#include "HarniskRunApp/GraphSync/GraphSyncUploadChange.h"
#include "HarniskRunApp/GraphSync/GraphSyncUploadResponse.h"
#include "common/Json.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QtTest>

#include <functional>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

// Called inside the try block of reads, so a DecodeError thrown while parsing would count as a
// refusal as well. Keep the text of a row that expects false well-formed, so that it is refused
// for the reason its name gives.
QJsonObject parsed(const QByteArray& text)
{
    return json::parseObject(text);
}

// Reads `text` as record R and hands the record to `check`; false when it does not decode.
template <typename R>
bool reads(const QByteArray& text, const std::function<void(const R&)>& check = {})
{
    // Only DecodeError means refusal. Any other exception passes through and is not mistaken for
    // an expected false.
    try {
        const R record = R::fromJson(parsed(text));
        // The default callback is an empty function, and calling that would throw, hence the test.
        if (check)
            check(record);
        // True says only that the record decoded. A QCOMPARE that fails inside the callback leaves
        // just the callback; QtTest still records the failure against the running test.
        return true;
    } catch (const json::DecodeError&) {
        return false;
    }
}

using Optional = std::optional<qint64>;

} // namespace

// The wire texts and keys of the sync records, and what their readers refuse.
class SyncRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Matching is exact: case, blanks and underscores all count. "unknown" is a text of its own
    // and not a place where unrecognised ones end up, so "lost" gives no value.
    void wireTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("in_sync") << u"in_sync"_qs << true;
        QTest::newRow("the case name inSync") << u"inSync"_qs << false;
        QTest::newRow("upper case") << u"BEHIND"_qs << false;
        QTest::newRow("unknown is a status") << u"unknown"_qs << true;
        QTest::newRow("no fallback to unknown") << u"lost"_qs << false;
        QTest::newRow("blanks are not trimmed") << u" ahead"_qs << false;
    }
    void wireTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, decodes);
        QCOMPARE(enumFromString<GraphSyncStatus>(text).has_value(), decodes);
    }

    void actionsAndOperations()
    {
        // The wire text has an underscore; the name used in the code, fullResync, is refused.
        QCOMPARE(enumFromString<GraphSyncAction>(u"full_resync"_qs), GraphSyncAction::fullResync);
        QVERIFY(!enumFromString<GraphSyncAction>(u"fullResync"_qs));
        // Here name and text differ altogether, since delete is a keyword in C++ and cannot name
        // an enumerator.
        QCOMPARE(enumToString(GraphSyncOperation::remove), u"delete"_qs);
        // Goes through the enum's own table, so an operation added there is tested for the round
        // trip without a change here.
        for (const auto& [operation, text] : EnumText<GraphSyncOperation>::values)
            QCOMPARE(enumFromString<GraphSyncOperation>(enumToString(operation)), operation);
    }

    // Equality takes in both kind and token: the same token under two kinds differs, and so does
    // one kind with two tokens. No authentication is not the same as an admin with an empty token.
    void authentication()
    {
        QVERIFY(!(GraphSyncAuthentication::admin(u"t"_qs) == GraphSyncAuthentication::project(u"t"_qs)));
        QVERIFY(!(GraphSyncAuthentication::project(u"a"_qs) == GraphSyncAuthentication::project(u"b"_qs)));
        QVERIFY(GraphSyncAuthentication::nothing() == GraphSyncAuthentication::nothing());
        QVERIFY(!(GraphSyncAuthentication::nothing() == GraphSyncAuthentication::admin({})));
    }

    void projectsAndInstances()
    {
        // An unknown key is ignored, an empty createdAt is accepted, and the two optional fields
        // stay unset instead of becoming "" or 0.
        QVERIFY(reads<GraphSyncProject>(
            R"({"id":"p","name":"n","createdAt":"","extra":1})", [](const GraphSyncProject& project) {
                QVERIFY(!project.updatedAt && !project.latestSeq);
                QCOMPARE(project.createdAt, QString());
                // Only what was read is written back.
                QCOMPARE(project.toJson().keys(), (QStringList{u"createdAt"_qs, u"id"_qs, u"name"_qs}));
            }));
        QVERIFY(!reads<GraphSyncProject>(R"({"id":"p","name":"n"})"));
        // Null does not satisfy a required key; for an optional key, as in the next line, it
        // counts as absent.
        QVERIFY(!reads<GraphSyncProject>(R"({"id":"p","name":"n","createdAt":null})"));
        QVERIFY(reads<GraphSyncProject>(R"({"id":"p","name":"n","createdAt":"x","updatedAt":null})"));
        QVERIFY(reads<GraphSyncInstance>(R"({"id":"i","projectId":"p","name":"n","platform":null})"));
        // Numbers are not coerced: the text "3" is refused, and 1.5 in the next line fails instead
        // of being cut to 1. An optional field may be missing, but a wrong value in it fails the
        // record.
        QVERIFY(!reads<GraphSyncInstance>(R"({"id":"i","projectId":"p","name":"n","ackSeq":"3"})"));
        QVERIFY(!reads<GraphSyncInstance>(R"({"id":"i","projectId":"p","name":"n","ackSeq":1.5})"));
        const QByteArray instance = R"({"id":"i","projectId":"p","name":"n"})";
        QVERIFY(reads<GraphSyncRegisterInstanceResponse>(R"({"instance":)" + instance + R"(,"reused":true})"));
        // The number 1 is not taken for true.
        QVERIFY(!reads<GraphSyncRegisterInstanceResponse>(R"({"instance":)" + instance + R"(,"reused":1})"));
        // Zero and an empty list are good values; the two lines after it show that leaving either
        // key out is not.
        QVERIFY(reads<GraphSyncListInstancesResponse>(R"({"projectId":"p","latestSeq":0,"instances":[]})"));
        QVERIFY(!reads<GraphSyncListInstancesResponse>(R"({"projectId":"p","latestSeq":0})"));
        QVERIFY(!reads<GraphSyncListInstancesResponse>(R"({"projectId":"p","instances":[]})"));
        // These three keys alone do not make a state row.
        QVERIFY(!reads<GraphSyncStateRow>(R"({"tableName":"t","rowKey":"r","payloadJSON":"{}"})"));
        QVERIFY(reads<GraphSyncStateDigest>(R"({"digest":"d","objectCount":0,"tableCounts":{}})"));
        // The same content with its keys in another order gives equal digests, inside tableCounts
        // too.
        QVERIFY(
            GraphSyncStateDigest::fromJson(parsed(R"({"digest":"d","objectCount":3,"tableCounts":{"a":1,"b":2}})"))
            == GraphSyncStateDigest::fromJson(parsed(R"({"tableCounts":{"b":2,"a":1},"objectCount":3,"digest":"d"})")));
    }

    // Where the service reports a position under its version key only, the sequence field
    // takes it; a bad sequence value fails rather than falling through.
    void uploadPositions_data()
    {
        // A row gives only the keys that vary; the test puts the required ones in front. The
        // columns after decodes hold the values expected once the record has settled its
        // positions.
        QTest::addColumn<QByteArray>("positions");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<qint64>("baseSeq");
        QTest::addColumn<Optional>("baseVersion");
        QTest::addColumn<qint64>("ackSeq");
        QTest::addColumn<Optional>("nextVersion");
        // baseVersion 7 fills baseSeq, and nextVersion 9 fills ackSeq. The version fields keep
        // their own values as well.
        QTest::newRow("versions only") << QByteArray(R"("baseVersion":7,"nextVersion":9)") << true << qint64(7)
                                       << Optional(7) << qint64(9) << Optional(9);
        // With both keys there, 3 and 5 stay apart. Neither ackSeq nor nextVersion is given, so
        // ackSeq ends at 0 while nextVersion stays unset.
        QTest::newRow("both kept") << QByteArray(R"("baseSeq":3,"baseVersion":5)") << true << qint64(3) << Optional(5)
                                   << qint64(0) << Optional();
        // Null counts as absent, so the sequence falls to the version, 4.
        QTest::newRow("null sequence") << QByteArray(R"("baseSeq":null,"baseVersion":4)") << true << qint64(4)
                                       << Optional(4) << qint64(0) << Optional();
        // The unrelated key keeps the JSON well-formed, because the text built in the test always
        // has a comma before this part.
        QTest::newRow("none") << QByteArray(R"("x":0)") << true << qint64(0) << Optional() << qint64(0) << Optional();
        // The version 4 is good but is not used: a sequence of the wrong type is an error, not a
        // gap to fill. The values after false are never compared, yet the row still needs one for
        // each column.
        QTest::newRow("a text sequence fails") << QByteArray(R"("baseSeq":"3","baseVersion":4)") << false << qint64(0)
                                               << Optional() << qint64(0) << Optional();
    }
    void uploadPositions()
    {
        QFETCH(QByteArray, positions);
        QFETCH(bool, decodes);
        const QByteArray text = R"({"projectId":"p","instanceId":"i","accepted":1,"skipped":0,)" + positions + "}";
        // The callback runs only for a record that decodes, so the failing row checks the returned
        // false and nothing else.
        QCOMPARE(reads<GraphSyncUploadResponse>(text,
                                                [](const GraphSyncUploadResponse& response) {
                                                    QTEST(response.baseSeq, "baseSeq");
                                                    QTEST(response.baseVersion, "baseVersion");
                                                    QTEST(response.ackSeq, "ackSeq");
                                                    QTEST(response.nextVersion, "nextVersion");
                                                    QVERIFY(!response.replayed);
                                                    // Written again, the settled sequence keys are there.
                                                    const QJsonObject written = response.toJson();
                                                    // Read as {"baseVersion":7}, the record is written
                                                    // with baseSeq 7, so a later reader needs no
                                                    // fallback.
                                                    QCOMPARE(written.value(u"baseSeq"_qs).toInteger(),
                                                             response.baseSeq);
                                                    QCOMPARE(written.value(u"ackSeq"_qs).toInteger(), response.ackSeq);
                                                }),
                 decodes);
    }

    // Each position looks first at its own key, then at its version key. After that since ends at
    // 0, while toSeq ends at since.
    void pullPositions_data()
    {
        QTest::addColumn<QByteArray>("positions");
        QTest::addColumn<qint64>("since");
        QTest::addColumn<qint64>("toSeq");
        // With only since 10 given, toSeq becomes 10 too, so the answer covers an empty range and
        // the position does not drop back to 0.
        QTest::newRow("toSeq falls to since") << QByteArray(R"("since":10)") << qint64(10) << qint64(10);
        QTest::newRow("version keys") << QByteArray(R"("sinceVersion":4,"nextVersion":8)") << qint64(4) << qint64(8);
        QTest::newRow("none") << QByteArray(R"("x":1)") << qint64(0) << qint64(0);
        QTest::newRow("own keys first") << QByteArray(R"("since":1,"sinceVersion":4,"toSeq":2,"nextVersion":8)")
                                        << qint64(1) << qint64(2);
    }
    void pullPositions()
    {
        QFETCH(QByteArray, positions);
        // The count of 5 stands beside an empty list on purpose: the two are not checked against
        // each other.
        const QByteArray text = R"({"projectId":"p","instanceId":"i","count":5,"changes":[],)" + positions + "}";
        QVERIFY(reads<GraphSyncPullResponse>(text, [](const GraphSyncPullResponse& response) {
            QTEST(response.since, "since");
            QTEST(response.toSeq, "toSeq");
            QCOMPARE(response.count, qint64(5)); // as reported, not counted
        }));
    }

    void exchangeRecordsRefuse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("record"); // 0 pull, 1 ack, 2 state, 3 compare, 4 upload
        QTest::addColumn<bool>("decodes");
        // A complete entry, used as it is for the good row and altered for the row with a bad
        // operation.
        const QByteArray change =
            R"({"seq":1,"projectId":"p","instanceId":"i","tableName":"t","rowKey":"r","operation":"insert"})";
        QTest::newRow("pull without count")
            << QByteArray(R"({"projectId":"p","instanceId":"i","changes":[]})") << 0 << false;
        QTest::newRow("pull without changes")
            << QByteArray(R"({"projectId":"p","instanceId":"i","count":0})") << 0 << false;
        QTest::newRow("pull with one entry")
            << QByteArray(R"({"projectId":"p","instanceId":"i","count":1,"changes":[)" + change + "]}") << 0 << true;
        // One bad entry refuses the whole answer. It is not skipped, so the caller never gets a
        // shortened list without notice.
        QTest::newRow("one entry without seq fails the pull") << QByteArray(
            R"({"projectId":"p","instanceId":"i","count":1,"changes":[{"projectId":"p","instanceId":"i","tableName":"t","rowKey":"r","operation":"insert"}]})")
                                                              << 0 << false;
        // QByteArray::replace changes its object in place, so it works on a copy; change itself is
        // const.
        QTest::newRow("an unknown operation fails the pull")
            << QByteArray(R"({"projectId":"p","instanceId":"i","count":1,"changes":[)"
                          + QByteArray(change).replace("insert", "upsert") + "]}")
            << 0 << false;
        // Here nextVersion does not stand in for a missing ackSeq, as it does in an upload answer.
        QTest::newRow("ack without ackSeq")
            << QByteArray(R"({"projectId":"p","instanceId":"i","nextVersion":3})") << 1 << false;
        QTest::newRow("state without backlog")
            << QByteArray(R"({"projectId":"p","instanceId":"i","latestSeq":1,"ackSeq":1})") << 2 << false;
        QTest::newRow("state without digest and counts")
            << QByteArray(R"({"projectId":"p","instanceId":"i","latestSeq":1,"ackSeq":1,"backlog":0})") << 2 << true;
        // Left open after the remote key: each row adds the remote object and then the brace that
        // closes the whole text.
        const QByteArray compare =
            R"({"projectId":"p","instanceId":"i","status":"behind","action":"pull","local":{"seq":1},"remote":)";
        QTest::newRow("compare with a local seq only")
            << compare + R"({"seq":2,"digest":"d","objectCount":1,"tableCounts":{}}})" << 3 << true;
        QTest::newRow("compare whose remote lacks counts")
            << compare + R"({"seq":2,"digest":"d","objectCount":1}})" << 3 << false;
        QTest::newRow("upload without skipped")
            << QByteArray(R"({"projectId":"p","instanceId":"i","accepted":1})") << 4 << false;
        // 1e19 is above the largest qint64, about 9.22e18. The key may be missing, but a value
        // that does not fit fails the record instead of wrapping or being clamped.
        QTest::newRow("a position out of range")
            << QByteArray(R"({"projectId":"p","instanceId":"i","accepted":1,"skipped":0,"baseSeq":1e19})") << 4
            << false;
    }
    void exchangeRecordsRefuse()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, record);
        // The order must match the numbers in the record column, since that number is the index
        // and nothing checks its range. A new record goes at the end. The lambdas hold text by
        // reference, which is fine as they run before this function returns.
        const std::function<bool()> readers[] = {
            [&] { return reads<GraphSyncPullResponse>(text); }, [&] { return reads<GraphSyncAckResponse>(text); },
            [&] { return reads<GraphSyncStateResponse>(text); }, [&] { return reads<GraphSyncCompareResponse>(text); },
            [&] { return reads<GraphSyncUploadResponse>(text); }};
        QTEST(readers[record](), "decodes");
    }

    // An absent payload is left out; a null one is written as null, and read back as absent.
    void uploadChangePayloads()
    {
        // The last two fields, payload and time of change, start out absent.
        GraphSyncUploadChange change{1, u"t"_qs, u"r"_qs, GraphSyncOperation::remove, std::nullopt, std::nullopt};
        QVERIFY(!change.toJson().contains(u"payload"_qs));
        // The optional now holds a value, and that value is JSON null; assigning std::nullopt
        // would make it absent again.
        change.payload = GraphSyncJsonValue();
        // A missing key would read as undefined, for which isNull() is false, so this already
        // tells a written null from a key left out.
        QVERIFY(change.toJson().value(u"payload"_qs).isNull());
        QVERIFY(change.toJson().contains(u"payload"_qs));
        QCOMPARE(change.toJson().value(u"operation"_qs).toString(), u"delete"_qs);
        // The difference is lost on the way back: null goes out but an absent payload comes in, so
        // a round trip does not give an equal change.
        QVERIFY(!GraphSyncUploadChange::fromJson(change.toJson()).payload);
    }
};

TAVRIN_TEST(SyncRecordsTest)

#include "SyncRecordsTest.moc"
