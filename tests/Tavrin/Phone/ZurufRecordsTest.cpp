/*
 * Checks how JSON text turns into requests, chat turns and stored records, and which addresses a
 * record store refuses. Two of the tests are driven by tables: Qt Test first runs the slot whose
 * name ends in _data to fill the rows, then runs the slot of the plain name once per row. The
 * other tests carry their input inline. Rejected input is expected to come back as an empty
 * optional or an empty list, so most checks compare optionals, where presence counts as well as
 * content.
 */
#include "Tavrin/Phone/StoredRecord.h"
#include "Tavrin/Phone/WebDavRecordStore.h"
#include "Tavrin/Phone/ZurufIncoming.h"
#include "Tavrin/Phone/ZurufRequest.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// Table cells travel through QVariant, so the column type has to be known to the meta-type system.
// The macro specialises a Qt template and therefore has to stand at global scope, which is why the
// type is spelled in full.
Q_DECLARE_METATYPE(std::optional<tavrin::ZurufRequest>)

namespace {

// One id goes both into the parse call and into the expected requests, so a failed comparison can
// only come from the fields read out of the JSON.
const QUuid recordId = QUuid::fromString(QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));

// Builds an expected request. Fields that a row does not set afterwards stay at their defaults,
// which is how a row says that they must be absent from the result.
ZurufRequest request(const QString& action, std::optional<QString> project = std::nullopt)
{
    ZurufRequest request;
    request.id = recordId;
    request.action = action;
    request.project = std::move(project);
    return request;
}

} // namespace

class ZurufRecordsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsARequest_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<ZurufRequest>>("expected");
        // Wraps the literal in the optional type of the column, because Qt Test checks a streamed
        // cell's type against the type the column was declared with.
        const auto text = [](const char* json) { return std::optional<QString>(QString::fromUtf8(json)); };

        // Missing text is its own case, apart from text that is present but cannot be read. Both
        // give no request.
        QTest::newRow("no text") << std::optional<QString>() << std::optional<ZurufRequest>();
        QTest::newRow("not JSON") << text("{action") << std::optional<ZurufRequest>();
        QTest::newRow("an array") << text(R"(["answer"])") << std::optional<ZurufRequest>();
        QTest::newRow("no action") << text(R"({"project": "/p/kiosk"})") << std::optional<ZurufRequest>();
        // The action is the one field whose wrong type rejects the whole request. The last row
        // shows that the other fields merely drop out.
        QTest::newRow("action of another type") << text(R"({"action": 3})") << std::optional<ZurufRequest>();
        QTest::newRow("project before choice")
            << text(R"({"action": "assign", "project": "/p/a", "choice": "/p/b"})")
            << std::optional(request(QStringLiteral("assign"), QStringLiteral("/p/a")));
        QTest::newRow("the choice stands in")
            << text(R"({"action": "answer", "choice": "/p/b"})")
            << std::optional(request(QStringLiteral("answer"), QStringLiteral("/p/b")));
        // The number 7 counts as no project at all, so the fallback applies just as it does when
        // the key is missing, and "/p/b" becomes the project.
        QTest::newRow("a project of another type lets the choice in")
            << text(R"({"action": "answer", "project": 7, "choice": "/p/b"})")
            << std::optional(request(QStringLiteral("answer"), QStringLiteral("/p/b")));
        ZurufRequest full = request(QStringLiteral("edit"));
        full.area = QStringLiteral("A1");
        full.text = QStringLiteral("new words");
        full.title = QStringLiteral("Title");
        full.type = QStringLiteral("idee");
        // The history key in this text has no counterpart in the expected request: parse passes
        // over it, and ZurufIncoming::history reads it separately.
        QTest::newRow("every field") << text(
            R"({"action": "edit", "area": "A1", "text": "new words", "title": "Title", "type": "idee",
                       "history": []})")
                                     << std::optional(full);
        QTest::newRow("fields of another type are absent")
            << text(R"({"action": "edit", "area": 1, "text": null, "title": [], "type": {}})")
            << std::optional(request(QStringLiteral("edit")));
    }

    void readsARequest()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<ZurufRequest>, expected);
        // Two empty optionals compare equal, so this one line covers the rejecting rows as well as
        // the accepting ones.
        QCOMPARE(ZurufRequest::parse(text, recordId), expected);
    }

    void readsTheChatHistoryInOrderLeavingOutBrokenTurns()
    {
        // Of the five entries the first and the last survive. The second lacks its answer, the
        // third has a number as its question, and the fourth is a bare string instead of an
        // object.
        const QString text = QStringLiteral(R"({"action": "answer", "history": [
            {"q": "first?", "a": "one"}, {"q": "no answer"}, {"q": 2, "a": "x"}, "turn", {"q": "second?", "a": "two"}]})");
        const QList<ZurufIncoming::Turn> expected{{QStringLiteral("first?"), QStringLiteral("one")},
                                                  {QStringLiteral("second?"), QStringLiteral("two")}};
        QCOMPARE(ZurufIncoming::history(text), expected);
        // Absent or unreadable text gives an empty list, the same result as a chat without turns.
        QVERIFY(ZurufIncoming::history(std::nullopt).isEmpty());
        QVERIFY(ZurufIncoming::history(QStringLiteral("not json")).isEmpty());
    }

    void readsFieldsOnlyInTheirShape()
    {
        // The fields come in pairs of a right and a wrong shape. A date or an asset has to be
        // wrapped in an object, so the bare strings under "when" and "flat" do not count, though
        // their text would fit.
        const std::optional<StoredRecord> record = StoredRecord::fromDocument(QStringLiteral("R"), R"({
            "recordType": "Zuruf", "createdAt": "2026-05-01T08:00:00Z",
            "fields": {"text": "hello", "title": 4, "capturedAt": {"date": "2026-05-02T09:30:00Z"},
                       "when": "2026-05-02T09:30:00Z", "location": {"latitude": 52.5, "longitude": 7.25},
                       "half": {"latitude": 52.5}, "photo": {"asset": "R.photo"}, "escape": {"asset": "../x"},
                       "flat": "R.photo"}})",
                                                                              "\"tag\"");
        // A failed QVERIFY returns from the test, so the dereferences below cannot reach an empty
        // optional.
        QVERIFY(record);
        QCOMPARE(record->recordType, QStringLiteral("Zuruf"));
        // The tag keeps its double quotes, exactly as handed in.
        QCOMPARE(record->etag, QByteArray("\"tag\""));
        QCOMPARE(record->createdAt, QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        QCOMPARE(record->string(QStringLiteral("text")), QStringLiteral("hello"));
        QCOMPARE(record->string(QStringLiteral("title")), std::nullopt);
        QCOMPARE(record->date(QStringLiteral("capturedAt")), QDateTime(QDate(2026, 5, 2), QTime(9, 30), Qt::UTC));
        QCOMPARE(record->date(QStringLiteral("when")), std::nullopt);
        QVERIFY(record->location(QStringLiteral("location")));
        QCOMPARE(record->location(QStringLiteral("location"))->longitude, 7.25);
        // A latitude without a longitude gives no location, not one with a zero filled in.
        QVERIFY(!record->location(QStringLiteral("half")));
        QCOMPARE(record->asset(QStringLiteral("photo")), QStringLiteral("R.photo"));
        // An asset name that climbs out of its folder with "../" is refused although its shape is
        // right.
        QCOMPARE(record->asset(QStringLiteral("escape")), std::nullopt);
        QCOMPARE(record->asset(QStringLiteral("flat")), std::nullopt);
        // A document that is valid JSON but not an object is refused like one that breaks off.
        QVERIFY(!StoredRecord::fromDocument(QStringLiteral("R"), "[1]", {}));
        QVERIFY(!StoredRecord::fromDocument(QStringLiteral("R"), "{", {}));
    }

    void aRecordSurvivesItsDocument()
    {
        StoredRecord record;
        record.name = QStringLiteral("R");
        record.recordType = QStringLiteral("Zuruf");
        record.createdAt = QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC);
        record.setString(QStringLiteral("text"), QStringLiteral("park kiosk"));
        record.setDate(QStringLiteral("capturedAt"), QDateTime(QDate(2026, 5, 1), QTime(8, 1), Qt::UTC));
        record.setString(QStringLiteral("gone"), QStringLiteral("x"));
        // Setting a string to nullopt takes the field out again. The check with has() at the end
        // shows that it does not come back from the document.
        record.setString(QStringLiteral("gone"), std::nullopt);
        // The name is passed beside the document, the same way as in the test above.
        const std::optional<StoredRecord> again = StoredRecord::fromDocument(record.name, record.toDocument(), {});
        QVERIFY(again);
        QCOMPARE(again->fields, record.fields);
        QCOMPARE(again->createdAt, record.createdAt);
        QVERIFY(!again->has(QStringLiteral("gone")));
    }

    void acceptsOnlySafeAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << QStringLiteral("https://cloud.example.org/remote.php/dav/files/u/zurufe/") << true;
        QTest::newRow("http to another host") << QStringLiteral("http://cloud.example.org/dav/") << false;
        // Plain http passes for the numeric loopback address, while the next row refuses it for
        // the name localhost.
        QTest::newRow("http to this computer by address") << QStringLiteral("http://127.0.0.1:8080/dav/") << true;
        QTest::newRow("http to a name") << QStringLiteral("http://localhost:8080/dav/") << false;
        // The loopback address does not help a scheme other than http or https.
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/dav/") << false;
        QTest::newRow("no host") << QStringLiteral("https:///dav/") << false;
        QTest::newRow("not an address") << QStringLiteral("zurufe") << false;
    }

    void acceptsOnlySafeAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        // A refusal comes back as an optional, so having none means the address was accepted.
        QCOMPARE(!WebDavRecordStore::refusal(QUrl(address)).has_value(), accepted);
    }
};

TAVRIN_TEST(ZurufRecordsTest)
#include "ZurufRecordsTest.moc"
