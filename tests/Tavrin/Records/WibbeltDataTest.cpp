/*
 * Checks how WibbeltData reads a JSON record and writes it back. Most tests start from the
 * smallest readable record, change or add one member, decode it with fromJson and compare toJson
 * with the input. Two kinds of failure are kept apart: a bad core member makes the whole record
 * throw DecodeError, while a bad optional block is logged, left empty and carried along raw until
 * a new value replaces it. The log checks depend on initTestCase having routed Qt's messages to
 * the log first.
 */
#include "Tavrin/Records/WibbeltData.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "tests/support/AppLog.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <optional>

using namespace tavrin;

namespace {

// The smallest record the tests treat as readable. strictMembers shows that it cannot do without
// scoring, nor git without has_uncommitted_changes.
const QByteArray minimal =
    R"({"wibbelt_version":1,"project_path":"/p","git":{"is_repo":true,"has_uncommitted_changes":false},"scoring":{}})";

QJsonObject minimalWith(const QString& key, const QJsonValue& value)
{
    // Parsed anew on each call, so a caller can alter its object freely. A key that the minimal
    // record already has is replaced, not doubled.
    QJsonObject object = json::parseObject(minimal);
    object.insert(key, value);
    return object;
}

int countOf(const QString& haystack, const QString& needle)
{
    return int(haystack.count(needle));
}

template <typename T>
bool decodes(const QByteArray& document)
{
    try {
        T::fromJson(json::parseValue(document));
        return true;
    } catch (const json::DecodeError&) {
        return false;
    }
}

} // namespace

class WibbeltDataTest : public QObject {
    Q_OBJECT
    // This class reads the log: Qt's messages must reach it.
    std::optional<tavrin::test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    // QtTest runs this once before the first test function and cleanupTestCase once after the
    // last, so the redirection lasts just as long as this class's tests.
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

    void minimalRecord()
    {
        const auto d = WibbeltData::fromJson(json::parseValue(minimal));
        QCOMPARE(d.wibbeltVersion, 1);
        QCOMPARE(d.projectPath, QString("/p"));
        QVERIFY(d.git.isRepo);
        // An empty scoring object decodes to the default score: the member has to be there, its
        // content does not.
        QVERIFY(d.scoring == WibbeltScore{});
        QVERIFY(!d.lastScanned && !d.report && !d.retired && !d.frozen && !d.favorite && !d.landingUrl && !d.rekindledAt
                && !d.scan && !d.mission && !d.relevance && !d.decision && !d.ownerIntent && !d.goal
                && !d.inProgressSince && !d.rorarodor);
        // Raw blocks end up in `preserved` when they cannot be decoded; here there is nothing to
        // keep.
        QVERIFY(d.preserved.isEmpty());
        // Fixes the text form byte for byte: sorted keys, two spaces of indent, an empty object
        // spread over two lines and a newline at the end. Optional members without a value are
        // absent rather than null.
        QCOMPARE(json::prettySorted(d.toJson()),
                 QByteArray("{\n  \"git\": {\n    \"has_uncommitted_changes\": false,\n    \"is_repo\": true\n  },\n"
                            "  \"project_path\": \"/p\",\n  \"scoring\": {\n  },\n  \"wibbelt_version\": 1\n}\n"));
    }

    void strictMembers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // undefined: remove
        QTest::addColumn<bool>("readable");
        // Undefined and null are separate cases: the first takes the key out of the record, the
        // second leaves it there with a null value. For scoring both are refused.
        QTest::newRow("no scoring") << "scoring" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("scoring null") << "scoring" << QJsonValue() << false;
        QTest::newRow("git without uncommitted flag") << "git" << QJsonValue(QJsonObject{{"is_repo", true}}) << false;
        QTest::newRow("git with a text count")
            << "git"
            << QJsonValue(QJsonObject{{"is_repo", true}, {"has_uncommitted_changes", false}, {"stash_count", "2"}})
            << false;
        // Optional does not mean lenient: leaving `retired` out is fine, but a value of the wrong
        // type makes the whole record unreadable.
        QTest::newRow("retired as text") << "retired" << QJsonValue("yes") << false;
        QTest::newRow("gem score as text")
            << "scoring" << QJsonValue(QJsonObject{{"overall_gem_score", "72"}}) << false;
        // Whole numbers only: 72.5 is refused, not rounded.
        QTest::newRow("gem score with fraction")
            << "scoring" << QJsonValue(QJsonObject{{"overall_gem_score", 72.5}}) << false;
        QTest::newRow("last_scanned a number") << "last_scanned" << QJsonValue(3) << false;
        QTest::newRow("version as text") << "wibbelt_version" << QJsonValue("1") << false;
        // Types are checked, ranges are not. 7 and the 140 below are neither refused nor clamped,
        // so writing the record does not alter them.
        QTest::newRow("favorite out of range kept") << "favorite" << QJsonValue(7) << true;
        QTest::newRow("gem score 140 kept") << "scoring" << QJsonValue(QJsonObject{{"overall_gem_score", 140}}) << true;
        // Null on an optional member reads as absent, unlike null on scoring above.
        QTest::newRow("null optional") << "landing_url" << QJsonValue() << true;
    }
    void strictMembers()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, readable);
        QJsonObject object = json::parseObject(minimal);
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        std::optional<WibbeltData> d;
        // d stays empty when decoding throws, so has_value() tells the outcome. Only DecodeError
        // counts as unreadable; an exception of another type is not caught here and fails the
        // test.
        try {
            d = WibbeltData::fromJson(object);
        } catch (const json::DecodeError&) {
        }
        QCOMPARE(d.has_value(), readable);
        if (d) // what was read is written back as it was, nulls left out
            QCOMPARE(d->toJson(), value.isNull() ? json::parseObject(minimal) : object);
    }

    void lenientBlocks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("block");
        // A round with more members than the stub that follows it in the rorarodor row.
        const QByteArray round = R"({"source":"brisolde","url":"u","live":true,"scores":{},"insight":"i"})";
        QTest::newRow("report") << "report" << QByteArray(R"({"threads":[{"icon":"x"}]})");
        // The `fast` stamp has its `at`, the `git` stamp lacks it. One bad stamp makes the whole
        // scan block unreadable.
        QTest::newRow("scan stamp without at")
            << "scan" << QByteArray(R"({"fast":{"at":"2025-01-01T00:00:00Z"},"git":{"head":"abc"}})");
        QTest::newRow("mission state")
            << "mission"
            << QByteArray(
                   R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","goal":"g","steps":[],"state":"x","created_at":1,"updated_at":2,"turns_used":0})");
        // Status words are case-sensitive: "Current" is refused where subRecords accepts a
        // lower-case status.
        QTest::newRow("relevance status")
            << "relevance" << QByteArray(R"({"status":"Current","reason":"r","source":"llm","checkedAt":"t"})");
        // This block spells its date key checkedAt, while decision uses decided_at. A mixed-up
        // spelling counts as a missing member.
        QTest::newRow("relevance snake key")
            << "relevance" << QByteArray(R"({"status":"current","reason":"r","source":"llm","checked_at":"t"})");
        QTest::newRow("decision verdict")
            << "decision" << QByteArray(R"({"verdict":"continue","reason":"r","source":"user","decided_at":"t"})");
        QTest::newRow("owner intent without text") << "owner_intent" << QByteArray(R"({"updated_at":"t"})");
        QTest::newRow("goal without due") << "goal" << QByteArray(R"({"text":"t"})");
        // The second round has only a source. The list is not cut down to the rounds that can be
        // read: the block is kept raw as a whole.
        QTest::newRow("rorarodor round") << "rorarodor"
                                         << QByteArray(R"({"rounds":[)" + round + R"(,{"source":"x"}]})");
        QTest::newRow("block of the wrong type") << "scan" << QByteArray("[]");
    }
    void lenientBlocks()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, block);
        // The path is part of the warning, and the random suffix ties that warning to this one
        // row. `scan` and `relevance` each come up twice with the same key and would otherwise
        // share the same text, which would spoil the count of 1.
        const QString path = "/work/lenient-" + key + "-" + QString::number(QRandomGenerator::global()->generate());
        QJsonObject object = minimalWith(key, json::parseValue(block));
        object.insert("project_path", path);
        const auto d = WibbeltData::fromJson(object);
        // Ends at the dash, so the reason that follows it in the log is left open.
        const QString warning = "WARN tavrin.records: .wibbelt " + path + ": block '" + key
            + "' unreadable, dropped — ";
        QCOMPARE(countOf(test::appLogText(), warning), 1);
        // The rest stays readable, and the next write carries the block unchanged.
        QVERIFY(d.git.isRepo);
        // The typed member is empty at this point, so the block in the output can only come from
        // the raw copy.
        QCOMPARE(d.toJson(), object);
    }

    void readableBlocksRoundTrip()
    {
        const QByteArray blocks = test::readFile(test::fixturePath("records/blocks-readable.json"));
        QJsonObject object = json::parseObject(minimal);
        const QJsonObject extra = json::parseObject(blocks);
        // Lays the fixture's blocks over the minimal record; a key found in both would take the
        // fixture's value.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            object.insert(it.key(), it.value());
        const auto d = WibbeltData::fromJson(object);
        QVERIFY(d.scan && d.relevance && d.decision && d.ownerIntent && d.goal && d.rorarodor && d.report);
        // Without this check the comparison below would prove little: blocks carried along raw
        // would match the input too. With `preserved` empty, the output comes from the decoded
        // values.
        QVERIFY(d.preserved.isEmpty());
        QCOMPARE(d.toJson(), object);
    }

    void brokenBlockAndUnknownMemberSurviveAWrite()
    {
        // The fixture holds a mission that cannot be decoded, an in_progress_since that cannot be
        // read, and future_member, which the record type does not know.
        const QByteArray original = test::readFile(test::fixturePath("records/broken-mission.wibbelt"));
        auto d = WibbeltData::fromJson(json::parseValue(original));
        QVERIFY(!d.mission);
        QVERIFY(!d.inProgressSince); // dropped without a word
        // Unlike a dropped block, this member leaves no warning. The search text has no path, so
        // the count covers the whole log.
        QCOMPARE(countOf(test::appLogText(), "block 'in_progress_since'"), 0);
        QCOMPARE(d.git.localOnlySummary(), std::optional<QString>("2 unpushed commits and 1 stash"));
        // A change elsewhere writes everything else back untouched.
        d.frozen = true;
        // Built from the original text, not from d, so that anything lost in decoding shows up as
        // a difference.
        QJsonObject expected = json::parseObject(original);
        expected.insert("frozen", true);
        QCOMPARE(d.toJson(), expected);
        QCOMPARE(json::prettySorted(d.toJson()), json::prettySorted(expected));
    }

    void newValueReplacesAKeptBlock()
    {
        // Starts with a raw mission in the record, so that the raw copy and the new value compete
        // for the same key when writing.
        auto d = WibbeltData::fromJson(
            json::parseValue(test::readFile(test::fixturePath("records/broken-mission.wibbelt"))));
        Mission mission;
        mission.id = QUuid::createUuid();
        mission.goal = "New";
        mission.createdAt = mission.updatedAt = dates::now();
        d.mission = mission;
        d.inProgressSince = "2025-03-01T00:00:00Z";
        // The new value must win over the raw copy. If the copy were written last, an edit of a
        // broken block would be lost on saving.
        const QJsonObject written = d.toJson();
        QCOMPARE(written.value("mission").toObject().value("goal").toString(), QString("New"));
        QCOMPARE(written.value("in_progress_since").toString(), QString("2025-03-01T00:00:00Z"));
        // Replacing one block leaves the other unknown members in place.
        QVERIFY(written.contains("future_member"));
    }

    void localOnlySummary_data()
    {
        QTest::addColumn<QJsonValue>("unpushed");
        QTest::addColumn<QJsonValue>("stashes");
        QTest::addColumn<QString>("summary"); // empty: none
        // Undefined makes the test leave the key out below; a null value would be inserted as a
        // null member instead.
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("one commit") << QJsonValue(1) << none << "1 unpushed commit";
        QTest::newRow("two commits and one stash")
            << QJsonValue(2) << QJsonValue(1) << "2 unpushed commits and 1 stash";
        // A count of zero is left out of the sentence, not written as "0 unpushed commits", and
        // the "and" goes with it.
        QTest::newRow("three stashes") << QJsonValue(0) << QJsonValue(3) << "3 stashes";
        QTest::newRow("zero and absent") << QJsonValue(0) << none << "";
        QTest::newRow("both absent") << none << none << "";
    }
    void localOnlySummary()
    {
        QFETCH(QJsonValue, unpushed);
        QFETCH(QJsonValue, stashes);
        QFETCH(QString, summary);
        // The two members that git cannot do without; the counts are added only where the row has
        // them.
        QJsonObject git{{"is_repo", true}, {"has_uncommitted_changes", false}};
        if (!unpushed.isUndefined())
            git.insert("unpushed_commits", unpushed);
        if (!stashes.isUndefined())
            git.insert("stash_count", stashes);
        QCOMPARE(GitSummary::fromJson(git).localOnlySummary().value_or(QString()), summary);
    }

    void subRecords_data()
    {
        // The name picks the decoder from the table in subRecords, so each row needs one of its
        // eight keys.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("ok");
        QTest::newRow("stamp with at only") << "stamp" << QByteArray(R"({"at":"2025-01-01T00:00:00Z"})") << true;
        QTest::newRow("stamp without at") << "stamp" << QByteArray(R"({"head":"abc","mtime":1.5})") << false;
        // mtime is a number, as in the row above; a number in quotes is not converted.
        QTest::newRow("stamp mtime as text") << "stamp" << QByteArray(R"({"at":"t","mtime":"1"})") << false;
        QTest::newRow("status with deep only") << "status" << QByteArray(R"({"deep":{"at":"t"}})") << true;
        QTest::newRow("relevance") << "relevance"
                                   << QByteArray(
                                          R"({"status":"obsolete","reason":"r","source":"user","checkedAt":"t"})")
                                   << true;
        // The known sources shown here include "user" and "llm"; a word outside the set makes the
        // verdict unreadable.
        QTest::newRow("relevance unknown source")
            << "relevance" << QByteArray(R"({"status":"obsolete","reason":"r","source":"ai","checkedAt":"t"})")
            << false;
        QTest::newRow("intent without date") << "intent" << QByteArray(R"({"text":"t"})") << true;
        QTest::newRow("intent without text") << "intent" << QByteArray(R"({"updated_at":"t"})") << false;
        QTest::newRow("goal complete") << "goal"
                                       << QByteArray(R"({"text":"t","due":"d","set_at":"s","reached_at":"r"})") << true;
        QTest::newRow("goal without due") << "goal" << QByteArray(R"({"text":"t","set_at":"s"})") << false;
        QTest::newRow("score empty") << "score" << QByteArray("{}") << true;
        QTest::newRow("score note a number") << "score" << QByteArray(R"({"ai_note":1})") << false;
        QTest::newRow("score full")
            << "score"
            << QByteArray(
                   R"({"ai_note":"n","ai_suggestion":"s","effort_to_complete":2,"impact":7,"overall_gem_score":81,)"
                   R"("progress":40,"recency":9})")
            << true;
        QTest::newRow("git full")
            << "git"
            << QByteArray(
                   R"({"current_branch":"main","github_url":"https://github.com/a/b","has_uncommitted_changes":true,)"
                   R"("is_repo":true,"last_commit_author":"A","last_commit_date":"2025-01-01T00:00:00Z",)"
                   R"("last_commit_message":"m","local_secret_files":1,"stale_days":3,"stash_count":2,)"
                   R"("total_commits":120,"uncommitted_files_count":4,"unpushed_commits":5})")
            << true;
        QTest::newRow("git without is_repo") << "git" << QByteArray(R"({"has_uncommitted_changes":true})") << false;
        // The broken part is only the nested earlier decision. It is dropped alone and the outer
        // decision stays readable, unlike the blocks in lenientBlocks, where one bad part spoils
        // the whole.
        QTest::newRow("decision with a broken history")
            << "decision"
            << QByteArray(
                   R"({"decided_at":"d","reason":"r","source":"rule","verdict":"park","previous":{"verdict":1}})")
            << true;
    }
    void subRecords()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, document);
        QFETCH(bool, ok);
        // Each entry decodes and writes back at once, so that records of different types share one
        // signature and one test body.
        const QHash<QString, std::function<QJsonObject(const QJsonValue&)>> records = {
            {"stamp", [](const QJsonValue& v) { return ScanStamp::fromJson(v).toJson(); }},
            {"status", [](const QJsonValue& v) { return ScanStatus::fromJson(v).toJson(); }},
            {"relevance", [](const QJsonValue& v) { return RelevanceVerdict::fromJson(v).toJson(); }},
            {"intent", [](const QJsonValue& v) { return OwnerIntent::fromJson(v).toJson(); }},
            {"goal", [](const QJsonValue& v) { return ProjectGoal::fromJson(v).toJson(); }},
            {"score", [](const QJsonValue& v) { return WibbeltScore::fromJson(v).toJson(); }},
            {"git", [](const QJsonValue& v) { return GitSummary::fromJson(v).toJson(); }},
            {"decision", [](const QJsonValue& v) { return PortfolioDecision::fromJson(v).toJson(); }},
        };
        std::optional<QJsonObject> written;
        try {
            // A type name that is not in the table yields an empty function, and calling that
            // throws std::bad_function_call. It is not caught below, so a mistyped row fails
            // instead of passing as unreadable.
            written = records.value(type)(json::parseValue(document));
        } catch (const json::DecodeError&) {
        }
        QCOMPARE(written.has_value(), ok);
        if (written) {
            QJsonObject expected = json::parseObject(document);
            // Does nothing for the rows that have no such member.
            expected.remove(QStringLiteral("previous")); // a history that does not decode is dropped
            QCOMPARE(json::compact(*written), json::compact(expected));
        }
    }

    void equality()
    {
        // mtime is compared exactly: a difference of one ten-millionth already makes two stamps
        // unequal.
        QVERIFY(!(ScanStamp{"t", {}, 1.0} == ScanStamp{"t", {}, 1.0000001}));
        WibbeltScore a, b;
        a.overallGemScore = b.overallGemScore = 72;
        // The gem scores agree, so the note alone has to make the difference.
        b.aiNote = "note";
        QVERIFY(!(a == b));
        // The extra parentheses keep the commas inside the braces from being taken for separators
        // of macro arguments.
        QVERIFY((RelevanceVerdict{RelevanceVerdict::Status::Aging, "r", RelevanceVerdict::Source::Llm, "t"})
                == (RelevanceVerdict{RelevanceVerdict::Status::Aging, "r", RelevanceVerdict::Source::Llm, "t"}));
    }
};

TAVRIN_TEST(WibbeltDataTest)
#include "WibbeltDataTest.moc"
