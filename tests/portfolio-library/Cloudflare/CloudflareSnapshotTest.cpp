/*
 * Checks that a snapshot of the account survives being encoded, written to disk and loaded again,
 * and that damaged cache content loads as nothing. The builders at the top supply a snapshot
 * without its optional members and one with them; other helpers write bytes to a fresh file under
 * the test home, or alter a valid encoding in one respect so that a row fails for a single reason.
 * The remaining tests work on values in memory: the two date forms of a zone state, error rates,
 * counts of security actions, and the cache path for a bundle identifier.
 */
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"
#include "common/AtomicFile.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::Cloudflare;

namespace {

const QDateTime scanned(QDate(2026, 11, 7), QTime(9, 30), QTimeZone::utc());

Snapshot minimal()
{
    // The members after the token source are left at their defaults, and roundTrip relies on that:
    // their keys must not appear in the encoding.
    return Snapshot{scanned, 7, std::nullopt, {}, {}, {}, "environment"};
}

Snapshot full()
{
    Snapshot snapshot{
        scanned,
        7,
        QStringLiteral("acc/1"),
        {Zone{"z1", "example.org", "Free", 200, 10, {{"block", "waf", 5}, {"managed_challenge", "bic", 3}}},
         Zone{"z2", "quiet.dev", "Pro", 0, 12, {}, false}},
        {Worker{"api", 50, 2}},
        {"Pages could not be read."},
        "wrangler"};
    // z1 gets a filled state and z2 a default one, so one encoding carries optional members both
    // set and unset.
    ZoneState state{true, 3, false, QStringLiteral("medium"), {Record{"example.org", "A", "192.0.2.1", true}}, {}};
    state.settings = std::map<QString, QString>{{"ssl", "strict"}, {"always_use_https", "on"}};
    state.registration = Registration{true, QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5), QTimeZone::utc())};
    state.proxied = std::vector<Record>{Record{"www.example.org", "CNAME", "site.pages.dev", true}};
    snapshot.states = std::map<QString, ZoneState>{{"z1", state}, {"z2", ZoneState{}}};
    snapshot.pages = std::vector<PagesProject>{{"site", {"example.org", "www.example.org"}}};
    return snapshot;
}

QString writeCache(const QByteArray& bytes)
{
    // The counter lives as long as the process, so a data row cannot read the file an earlier row
    // wrote.
    static int counter = 0;
    const QString path = test::homeDir() + QStringLiteral("/cf-%1.json").arg(++counter);
    test::writeFile(path, bytes);
    return path;
}

QByteArray editedFull(const std::function<void(QJsonObject&)>& change)
{
    // The result of encode is used without a check, so full() has to stay encodable. toJson()
    // indents by default, which means the rows that load also show that load takes white space the
    // encoder does not write.
    QJsonObject object = QJsonDocument::fromJson(*encode(full())).object();
    change(object);
    return QJsonDocument(object).toJson();
}

} // namespace

class CloudflareSnapshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<bool>("isFull");
        QTest::newRow("minimal") << false;
        QTest::newRow("full") << true;
    }
    void roundTrip()
    {
        QFETCH(bool, isFull);
        const Snapshot snapshot = isFull ? full() : minimal();
        const auto bytes = encode(snapshot);
        QVERIFY(bytes);
        const auto path = writeCache(*bytes);
        const auto loaded = load(path);
        QVERIFY(loaded);
        QVERIFY(*loaded == snapshot);
        // Encoding the loaded value again must give the same bytes, so equal snapshots do not
        // produce differing files.
        QCOMPARE(encode(*loaded), bytes);
        // An unset optional is left out altogether, not written as null.
        if (!isFull)
            for (const char* key : {"accountId", "states", "pages"})
                QVERIFY(!bytes->contains(key));
    }

    void encodingIsCompactSortedAndEscapesSlashes()
    {
        const QByteArray bytes = *encode(full());
        // This works only while no text inside full() holds a colon followed by a space or a line
        // break.
        QVERIFY(!bytes.contains('\n') && !bytes.contains(": "));
        QVERIFY(bytes.startsWith("{\"accountId\":\"acc\\/1\",\"at\":\"2026-11-07T09:30:00Z\",\"days\":7,"));
        QVERIFY(bytes.indexOf("\"zones\":") > bytes.indexOf("\"workers\":"));
        // 12 is the error count of z2, the second zone, so its last key closes the zone, the list
        // and the whole object.
        QVERIFY(bytes.endsWith("\"serverErrors\":12}]}")); // zones come last
        QVERIFY(bytes.contains("\"expires\":\"2027-01-02T03:04:05Z\"")); // nested dates in the file's form
        QVERIFY(bytes.indexOf("\"always_use_https\"") < bytes.indexOf("\"ssl\""));
    }

    void unreadableCacheLoadsAsNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loads");
        // Null counts as absent for these two optional members; the "zones null" row below shows
        // that a required one may not be null.
        QTest::newRow("states and pages null") << editedFull([](QJsonObject& o) {
            o.insert("states", QJsonValue::Null);
            o.insert("pages", QJsonValue::Null);
        }) << true;
        QTest::newRow("extra keys at every depth") << editedFull([](QJsonObject& o) {
            o.insert("later", 1);
            // Qt's JSON containers are values: toArray() and toObject() hand out copies, so the
            // changed zone has to go back into the list and the list back into the object.
            QJsonArray zones = o.value("zones").toArray();
            QJsonObject zone = zones.at(0).toObject();
            zone.insert("colour", "blue");
            zones.replace(0, zone);
            o.insert("zones", zones);
        }) << true;
        QTest::newRow("tokenSource missing") << editedFull([](QJsonObject& o) { o.remove("tokenSource"); }) << false;
        QTest::newRow("zones null") << editedFull([](QJsonObject& o) { o.insert("zones", QJsonValue::Null); }) << false;
        QTest::newRow("fractional seconds")
            << editedFull([](QJsonObject& o) { o.insert("at", "2026-11-07T09:30:00.250Z"); }) << false;
        // A number is a date only in the ReferenceSeconds form; the cache takes text alone.
        QTest::newRow("date as a number") << editedFull([](QJsonObject& o) { o.insert("at", 800000000.0); }) << false;
        QTest::newRow("count as text") << editedFull([](QJsonObject& o) { o.insert("days", "7"); }) << false;
        // The z3 entry holds nothing but its problems. One bad state refuses the whole snapshot,
        // it is not dropped by itself.
        QTest::newRow("bad zone state") << editedFull([](QJsonObject& o) {
            QJsonObject states = o.value("states").toObject();
            states.insert("z3", QJsonObject{{"problems", QJsonArray()}});
            o.insert("states", states);
        }) << false;
        QTest::newRow("truncated") << QByteArray("{\"at\":\"2026-11-07T09:30:00Z\",") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void unreadableCacheLoadsAsNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        const auto loaded = load(writeCache(content));
        QCOMPARE(bool(loaded), loads);
        if (loaded)
            QCOMPARE(loaded->zones.size(), size_t(2));
    }

    void missingFileLoadsAsNothing() { QVERIFY(!load(test::homeDir() + "/no-such.json")); }

    void zoneStateInTheZoneCommandsDateForm()
    {
        const ZoneState state = full().states->at("z1");
        // In this form a nested date is a number. Reader and writer must name the same form: read
        // with the default one, the same object throws.
        const QJsonObject printed = state.toJson(DateForm::ReferenceSeconds);
        const QJsonValue expires = printed.value("registration").toObject().value("expires");
        QVERIFY(expires.isDouble());
        QCOMPARE(ZoneState::fromJson(printed, DateForm::ReferenceSeconds), state);
        QVERIFY_THROWS_EXCEPTION(tavrin::json::DecodeError, ZoneState::fromJson(printed));
    }

    void zoneAndWorkerFigures_data()
    {
        QTest::addColumn<qint64>("requests");
        QTest::addColumn<qint64>("errors");
        QTest::addColumn<double>("rate");
        // Without requests the rate is 0.0 even beside 12 errors, so nothing is divided by zero.
        // The other row is 10 / 200 = 0.05.
        QTest::newRow("no requests") << qint64(0) << qint64(12) << 0.0;
        QTest::newRow("five percent") << qint64(200) << qint64(10) << 0.05;
    }
    void zoneAndWorkerFigures()
    {
        QFETCH(qint64, requests);
        QFETCH(qint64, errors);
        QFETCH(double, rate);
        QCOMPARE(Zone({"z", "n", "Free", requests, errors, {}}).errorRate(), rate);
        QCOMPARE(Worker({"w", requests, errors}).errorRate(), rate);
    }

    void securityCounts()
    {
        // Actions are compared exactly: blocked takes "block" (5) and not "Block" (11). Challenged
        // adds managed_challenge and jschallenge, 3 + 2 = 5, and "log" counts for neither.
        const Zone zone{"z",
                        "n",
                        "Free",
                        1,
                        0,
                        {{"block", "waf", 5},
                         {"managed_challenge", "bic", 3},
                         {"jschallenge", "waf", 2},
                         {"log", "waf", 7},
                         {"Block", "waf", 11}}};
        QCOMPARE(zone.blocked(), qint64(5));
        QCOMPARE(zone.challenged(), qint64(5));
    }

    void cacheFilePerDomain()
    {
        // The release identifier gives the plain name. Another one is appended after a hyphen, and
        // an empty one still keeps the hyphen, so it cannot fall on the release file.
        QCOMPARE(cacheURL(locations::releaseBundleIdentifier()), locations::supportDir() + "/cloudflare.json");
        QCOMPARE(cacheURL("com.example.beta"), locations::supportDir() + "/cloudflare-com.example.beta.json");
        QCOMPARE(cacheURL(""), locations::supportDir() + "/cloudflare-.json");
        // Asking for the path must not create the file.
        QVERIFY(!QFileInfo::exists(locations::supportDir() + "/cloudflare.json"));
    }
};

TAVRIN_TEST(CloudflareSnapshotTest)
#include "CloudflareSnapshotTest.moc"
