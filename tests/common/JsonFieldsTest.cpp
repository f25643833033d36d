#include "common/JsonFields.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

enum class FieldsTone { Low, High };

} // namespace

template <>
struct tavrin::EnumText<FieldsTone> {
    static constexpr std::pair<FieldsTone, const char*> values[] = {{FieldsTone::Low, "low"},
                                                                    {FieldsTone::High, "high"}};
};

namespace {

struct FieldsPart {
    QString name;
    std::optional<qint64> size;

    static FieldsPart fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const FieldsPart&) const = default;
};

constexpr auto partFields = json::fields<FieldsPart>(json::field(u"name", &FieldsPart::name),
                                                     json::field(u"size", &FieldsPart::size));

FieldsPart FieldsPart::fromJson(const QJsonValue& value)
{
    return partFields.read(value);
}

QJsonObject FieldsPart::toJson() const
{
    return partFields.write(*this);
}

struct FieldsRecord {
    qint64 count = 0;
    QString label = QStringLiteral("none");
    bool flag = true;
    double ratio = 0;
    std::optional<QString> note;
    FieldsTone tone = FieldsTone::Low;
    QUuid id;
    std::optional<QDateTime> at;
    std::optional<QDateTime> sent;
    std::optional<QDateTime> seen;
    QStringList tags;
    std::vector<FieldsPart> parts;
    QMap<QString, qint64> counts;
    std::optional<FieldsPart> part;
    QJsonObject rest;
    int scratch = 0; // not stored

    bool operator==(const FieldsRecord&) const = default;
};

constexpr auto recordFields = json::fields<FieldsRecord>(
    json::field(u"count", &FieldsRecord::count), json::field(u"label", &FieldsRecord::label).orDefault(),
    json::field(u"flag", &FieldsRecord::flag).tolerant(), json::field(u"ratio", &FieldsRecord::ratio).orDefault(),
    json::field(u"note", &FieldsRecord::note), json::field(u"tone", &FieldsRecord::tone).orDefault(),
    json::field(u"id", &FieldsRecord::id).orDefault(), json::field(u"at", &FieldsRecord::at, json::codec::isoDate),
    json::field(u"sent", &FieldsRecord::sent, json::codec::internetDate),
    json::field(u"seen", &FieldsRecord::seen, json::codec::referenceDate),
    json::field(u"tags", &FieldsRecord::tags).orDefault().omittedWhenEmpty(),
    json::field(u"parts", &FieldsRecord::parts).orDefault().omittedWhenEmpty(),
    json::field(u"counts", &FieldsRecord::counts, json::codec::mapOf(json::codec::Strict<qint64>{}))
        .orDefault()
        .omittedWhenEmpty(),
    json::field(u"part", &FieldsRecord::part), json::others(&FieldsRecord::rest));

FieldsRecord readRecord(const char* text)
{
    return recordFields.read(json::parseValue(QByteArray(text)));
}

QByteArray writeRecord(const FieldsRecord& record)
{
    return json::compact(recordFields.write(record));
}

} // namespace

class JsonFieldsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every codec written to its stored form, and read back to the same record.
    void aFullRecordRoundTrips()
    {
        FieldsRecord record;
        record.count = 3;
        record.label = QStringLiteral("Grün");
        record.flag = false;
        record.ratio = 0.25;
        record.note = QStringLiteral("n");
        record.tone = FieldsTone::High;
        record.id = QUuid(QStringLiteral("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
        record.at = QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9), QTimeZone::utc());
        record.sent = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
        record.seen = dates::referenceDate().addMSecs(1500);
        record.tags = {QStringLiteral("a"), QStringLiteral("b")};
        record.parts = {{QStringLiteral("p"), 7}, {QStringLiteral("q"), std::nullopt}};
        record.counts = {{QStringLiteral("x"), 1}};
        record.part = FieldsPart{QStringLiteral("only"), std::nullopt};
        record.rest = {{QStringLiteral("zz"), QJsonArray{1, QStringLiteral("two")}}};
        const QByteArray written = writeRecord(record);
        QCOMPARE(written,
                 QByteArray(R"({"at":"2025-03-01T14:05:09Z","count":3,"counts":{"x":1},"flag":false,)"
                            R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","label":"Grün","note":"n",)"
                            R"("part":{"name":"only"},"parts":[{"name":"p","size":7},{"name":"q"}],)"
                            R"("ratio":0.25,"seen":1.5,"sent":"2026-01-02T03:04:05Z","tags":["a","b"],)"
                            R"("tone":"high","zz":[1,"two"]})"));
        QCOMPARE(readRecord(written.constData()), record);
    }

    // Absent optionals and empty members marked so are left out; nothing is written as null.
    void absentAndEmptyMembersAreLeftOut()
    {
        FieldsRecord record;
        record.scratch = 9;
        QCOMPARE(writeRecord(record),
                 QByteArray(R"({"count":0,"flag":true,"id":"00000000-0000-0000-0000-000000000000",)"
                            R"("label":"none","ratio":0,"tone":"low"})"));
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The record written back, or the error's text when it must not decode.
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("error");

        const QByteArray plain =
            R"({"count":1,"flag":true,"id":"00000000-0000-0000-0000-000000000000","label":"none","ratio":0,"tone":"low"})";
        QTest::newRow("only the required member") << QByteArray(R"({"count":1})") << plain << QString();
        QTest::newRow("not an object") << QByteArray("[1]") << QByteArray()
                                       << "value: expected an object, found an array";
        QTest::newRow("required missing") << QByteArray("{}") << QByteArray() << "count: key not found";
        QTest::newRow("required null") << QByteArray(R"({"count":null})") << QByteArray()
                                       << "count: null where a value is required";
        QTest::newRow("required of the wrong type")
            << QByteArray(R"({"count":"1"})") << QByteArray() << "count: expected an integer, found a string";
        QTest::newRow("an integer just past the 64-bit range")
            << QByteArray(R"({"count":9223372036854775808})") << QByteArray()
            << "count: expected an integer, found a number";
        QTest::newRow("an integer far past the 64-bit range")
            << QByteArray(R"({"count":-1e30})") << QByteArray() << "count: expected an integer, found a number";
        QTest::newRow("the largest integer a double holds exactly")
            << QByteArray(R"({"count":9007199254740992})")
            << QByteArray(plain).replace("\"count\":1", "\"count\":9007199254740992") << QString();
        QTest::newRow("optional null is absent") << QByteArray(R"({"count":1,"note":null})") << plain << QString();
        QTest::newRow("optional of the wrong type")
            << QByteArray(R"({"count":1,"note":2})") << QByteArray() << "note: expected a string, found a number";
        QTest::newRow("defaulted of the wrong type") << QByteArray(R"({"count":1,"label":false})") << QByteArray()
                                                     << "label: expected a string, found a boolean";
        QTest::newRow("tolerant of the wrong type keeps the default")
            << QByteArray(R"({"count":1,"flag":"yes"})") << plain << QString();
        QTest::newRow("unknown enumeration text")
            << QByteArray(R"({"count":1,"tone":"loud"})") << QByteArray() << "tone: unknown value \"loud\"";
        QTest::newRow("a UUID is read in lower case")
            << QByteArray(R"({"count":1,"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"})")
            << QByteArray(plain).replace("00000000-0000-0000-0000-000000000000", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F")
            << QString();
        QTest::newRow("a malformed UUID")
            << QByteArray(R"({"count":1,"id":"{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}"})") << QByteArray()
            << "id: not a UUID: \"{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}\"";
        QTest::newRow("an ISO date with fraction and offset")
            << QByteArray(R"({"count":1,"at":"2025-03-01T16:05:09.5+02:00"})")
            << QByteArray(plain).replace(R"({"count")", R"({"at":"2025-03-01T14:05:09Z","count")") << QString();
        QTest::newRow("not an ISO date") << QByteArray(R"({"count":1,"at":"yesterday"})") << QByteArray()
                                         << "at: not an ISO 8601 date: \"yesterday\"";
        QTest::newRow("an internet date-time with an offset")
            << QByteArray(R"({"count":1,"sent":"2026-01-02T04:04:05+01:00"})")
            << QByteArray(plain).replace(R"("tone")", R"("sent":"2026-01-02T03:04:05Z","tone")") << QString();
        QTest::newRow("an internet date-time refuses a fraction")
            << QByteArray(R"({"count":1,"sent":"2026-01-02T03:04:05.1Z"})") << QByteArray()
            << "sent: not an internet date-time: 2026-01-02T03:04:05.1Z";
        QTest::newRow("reference seconds")
            << QByteArray(R"({"count":1,"seen":-0.25})")
            << QByteArray(plain).replace(R"("tone")", R"("seen":-0.25,"tone")") << QString();
        QTest::newRow("a list element of the wrong type") << QByteArray(R"({"count":1,"tags":["a",2]})") << QByteArray()
                                                          << "tags[1]: expected a string, found a number";
        QTest::newRow("a nested record's member") << QByteArray(R"({"count":1,"parts":[{"name":"p"},{"size":1}]})")
                                                  << QByteArray() << "parts[1].name: key not found";
        QTest::newRow("a map's value") << QByteArray(R"({"count":1,"counts":{"a":1,"b":"2"}})") << QByteArray()
                                       << "counts.b: expected an integer, found a string";
        QTest::newRow("empty members read and are left out again")
            << QByteArray(R"({"count":1,"tags":[],"parts":[],"counts":{}})") << plain << QString();
        QTest::newRow("unknown members are kept, nulls too")
            << QByteArray(R"({"count":1,"later":{"x":null},"gone":null})")
            << QByteArray(R"({"count":1,"flag":true,"gone":null,"id":"00000000-0000-0000-0000-000000000000",)"
                          R"("label":"none","later":{"x":null},"ratio":0,"tone":"low"})")
            << QString();
    }

    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, written);
        QFETCH(QString, error);
        if (!error.isEmpty()) {
            try {
                readRecord(json.constData());
                QFAIL("decoded");
            } catch (const json::DecodeError& failure) {
                QCOMPARE(QString::fromUtf8(failure.what()), error);
            }
            return;
        }
        QCOMPARE(writeRecord(readRecord(json.constData())), written);
    }

    // Equality by the table looks only at the members it names.
    void equalityComparesTheStoredMembers()
    {
        FieldsRecord left;
        FieldsRecord right;
        right.scratch = 1;
        QVERIFY(recordFields.equal(left, right));
        right.tags = {QStringLiteral("t")};
        QVERIFY(!recordFields.equal(left, right));
        right = left;
        right.rest.insert(QStringLiteral("k"), 1);
        QVERIFY(!recordFields.equal(left, right));
    }
};

TAVRIN_TEST(JsonFieldsTest)
#include "JsonFieldsTest.moc"
