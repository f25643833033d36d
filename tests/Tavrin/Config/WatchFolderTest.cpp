/*
 * Checks how a WatchFolder becomes JSON and comes back. Encoding leaves out optional fields that
 * hold no value, decoding throws json::DecodeError when a required key is missing or a value has
 * the wrong type, and the scan date travels as seconds counted from the start of 2001. The tests
 * work on values in memory and share no state, so their order does not matter.
 */
#include "Tavrin/Config/WatchFolder.h"
#include "common/Json.h"
#include "tests/support/TestRegistry.h"

#include <QSet>
#include <QtTest>

using namespace tavrin;

class WatchFolderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newFolderEncodesOnlyRequiredKeys()
    {
        const WatchFolder folder = WatchFolder::create("/Users/u/Dev");
        QVERIFY(!folder.id.isNull());
        QVERIFY(folder.enabled);
        const QJsonObject json = folder.toJson();
        // QJsonObject lists its keys sorted, hence the alphabetical names; the two optional fields
        // hold nothing yet and must not appear, not even as null.
        QCOMPARE(json.keys(), (QStringList{"enabled", "id", "path"}));
        QCOMPARE(json.value("id").toString(), folder.id.toString(QUuid::WithoutBraces).toUpper());
    }

    void advisorOffIsWrittenOnlyWhilePresent()
    {
        WatchFolder folder = WatchFolder::create("/a");
        folder.advisorOff = true;
        QCOMPARE(folder.toJson().value("advisorOff"), QJsonValue(true));
        // An empty advisorOff is not the same as false: resetting it takes the key out of the
        // document.
        folder.advisorOff.reset();
        QVERIFY(!folder.toJson().contains("advisorOff"));
    }

    void roundTripAndEquality()
    {
        WatchFolder folder{QUuid::createUuid(), "/a", false,
                           QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc()), true};
        const WatchFolder back = WatchFolder::fromJson(folder.toJson());
        QCOMPARE(back, folder);
        // QSet finds equal members through their hash, so equal folders with different hashes
        // could both stay in the set below.
        QCOMPARE(qHash(back), qHash(folder));
        // A missing scan date alone makes a different folder: of the three put into the set,
        // folder and back fall together and two remain.
        WatchFolder unscanned = folder;
        unscanned.lastScanned.reset();
        QVERIFY(!(unscanned == folder));
        QCOMPARE(QSet<WatchFolder>({folder, back, unscanned}).size(), 2);
    }

    void strictDecoding_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("ok");
        const QByteArray id = R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F")";
        QTest::newRow("complete") << "{" + id + R"(,"path":"/a","enabled":true})" << true;
        QTest::newRow("lower-case id") << QByteArray(
            R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","path":"/a","enabled":true})")
                                       << true;
        QTest::newRow("extra key") << "{" + id + R"(,"path":"/a","enabled":true,"future":1})" << true;
        QTest::newRow("null optionals") << "{" + id
                + R"(,"path":"/a","enabled":true,"lastScanned":null,"advisorOff":null})"
                                        << true;
        QTest::newRow("no enabled") << "{" + id + R"(,"path":"/a"})" << false;
        QTest::newRow("no id") << QByteArray(R"({"path":"/a","enabled":true})") << false;
        // QUuid itself accepts an id in braces, so the decoder has to turn this form away on its
        // own.
        QTest::newRow("braced id") << QByteArray(
            R"({"id":"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}","path":"/a","enabled":true})")
                                   << false;
        QTest::newRow("enabled as text") << "{" + id + R"(,"path":"/a","enabled":"true"})" << false;
        QTest::newRow("lastScanned as text") << "{" + id + R"(,"path":"/a","enabled":true,"lastScanned":"x"})" << false;
    }
    void strictDecoding()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, ok);
        bool decoded = true;
        try {
            // Parsing and decoding share the try block; an exception other than DecodeError is not
            // counted as a refusal.
            WatchFolder::fromJson(json::parseValue(document));
        } catch (const json::DecodeError&) {
            decoded = false;
        }
        QCOMPARE(decoded, ok);
    }

    void lastScannedIsSecondsSince2001()
    {
        const WatchFolder folder = WatchFolder::fromJson(json::parseValue(
            R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","path":"/a","enabled":true,"lastScanned":86400.5})"));
        // 86400 seconds are one full day after midnight UTC on 1 January 2001, and the remaining
        // .5 is 500 milliseconds; the line below wants the same fraction written back.
        QCOMPARE(*folder.lastScanned, QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), QTimeZone::utc()));
        QCOMPARE(folder.toJson().value("lastScanned").toDouble(), 86400.5);
    }
};

TAVRIN_TEST(WatchFolderTest)
#include "WatchFolderTest.moc"
