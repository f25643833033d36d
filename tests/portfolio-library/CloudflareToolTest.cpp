// The tool `cloudflare` over a fixture snapshot: every text compared whole.

#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"
#include "portfolio-library/RorarodorTools.h"

#include "common/Dates.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QtTest>

using namespace tavrin;

namespace {

// One text for a missing file and for one that cannot be decoded; noSnapshot expects it in both
// cases.
const QString notRead = QStringLiteral(
    "Tavrin has not read the Cloudflare account yet (open the “Cloudflare” list in the app).");

// The order is not that of the lists below: blog comes before shop and api before cron here, while
// the lists put shop and cron first. Rates from ten percent up have no decimal (15%), smaller ones
// have one (6.0%), and large counts are shortened, 1000000 to 1.0M.
const QString standsOut = QStringLiteral(
    "\nStands out:\n"
    "- blog.example: 15% server errors — 30 of 200 requests in 7 days ended in a server error (5xx) — visitors saw an "
    "error page.\n"
    "- shop.example: 6.0% server errors — 60,000 of 1.0M requests in 7 days ended in a server error (5xx) — visitors "
    "saw an "
    "error page.\n"
    "- Worker api: 20% errors — 100 of 500 calls in 7 days failed (exception, time or memory limit).\n"
    "- Worker cron: 5.0% errors — 5 of 100 calls in 7 days failed (exception, time or memory limit).\n"
    "- Alpha.example: hardly any traffic — 49 requests in 7 days. Do you still need the domain? It costs money every "
    "year.\n"
    "- old.example: hardly any traffic — 0 requests in 7 days. Do you still need the domain? It costs money every "
    "year.\n");
// Kept apart because the answer for this one domain repeats the line exactly. Counts appear in
// full here, unlike in the findings.
const QString shopLine = QStringLiteral("- shop.example (Pro): 1000000 requests, 60000 server errors (6.0%); blocked · "
                                        "your own rule 120, checked for a human · "
                                        "Bot Fight Mode 40, let through (exception) · Cloudflare managed rules 7");
// The last two rows show a limit: 49 requests make Alpha.example a quiet domain, 50 leave
// fifty.example unmentioned. For blog.example the action and its source are printed as bare
// identifiers, not in words.
const QString domains = QStringLiteral("\nDomains:\n") + shopLine
    + QStringLiteral("\n- blog.example (Free): 200 requests, 30 server errors (15%); jschallenge · waf 9\n"
                     "- old.example (Free): 0 requests, 0 server errors (0.0%)\n"
                     "- broken.example (Free): 10 requests, 0 server errors (0.0%)\n"
                     "- Alpha.example (Business): 49 requests, 1 server errors (2.0%)\n"
                     "- fifty.example (Free): 50 requests, 0 server errors (0.0%)\n");
// edge fails on all of its 99 calls and is still no finding, while cron with 100 calls and 5
// errors is one: a Worker with too few calls is not judged by its rate.
const QString workers = QStringLiteral("\nWorkers:\n- cron: 100 calls, 5 errors\n- api: 500 calls, 100 errors\n- edge: "
                                       "99 calls, 99 errors\n- idle: 0 calls, 0 errors\n");
// This ends the answer without a line break, and it stays in answers limited to one name.
const QString notReadable = QStringLiteral("\nNot readable: Workers: 403 Forbidden; Pages: timed out");

QJsonObject fixture()
{
    // Parsed instead of used as raw text, so that answers() can replace the date; a fixed date
    // would make the printed age grow with time.
    return json::parseObject(test::readFile(test::fixturePath(QStringLiteral("cloudflare/snapshot.json"))));
}

QString isoSecondsAgo(qint64 seconds)
{
    // A negative argument gives a moment in the future, which firstLine uses.
    return dates::toIso8601(dates::now().addSecs(-seconds));
}

} // namespace

class CloudflareToolTest : public QObject {
    Q_OBJECT
    QString file;

    RorarodorTools tools() const
    {
        // The cache path is replaced after construction; otherwise the tool would read the file in
        // the support folder, as the test after init shows.
        RorarodorTools set([] { return Portfolio::load({}); }, std::nullopt, std::nullopt, std::nullopt);
        set.cloudflareCache = file;
        return set;
    }

    void writeSnapshot(QJsonObject snapshot) { test::writeFile(file, json::compact(snapshot)); }

private Q_SLOTS:
    // The path is the same for every row, so a snapshot stays on disk until the next one
    // overwrites it or a test removes it.
    void init() { file = test::homeDir() + QStringLiteral("/snapshots/cloudflare.json"); }

    void readsTheReleaseApplicationsFile()
    {
        const RorarodorTools set([] { return Portfolio::load({}); }, std::nullopt, std::nullopt, std::nullopt);
        QCOMPARE(set.cloudflareCache, locations::supportDir() + QStringLiteral("/cloudflare.json"));
    }

    void answers_data()
    {
        QTest::addColumn<QJsonObject>("arguments");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isError");
        // The snapshot is 90 minutes old and reads as 1 h: started hours are cut off, not rounded
        // up.
        const QString first = QStringLiteral("Cloudflare, last 7 days, read 1 h ago (access: Verwahrix).\n");
        QTest::newRow("whole account") << QJsonObject() << first + standsOut + domains + workers + notReadable << false;
        // A blank name and, in the next row, a name that is not text both count as no name, so the
        // whole account is answered.
        QTest::newRow("name as blank text")
            << QJsonObject{{"name", "  "}} << first + standsOut + domains + workers + notReadable << false;
        QTest::newRow("name is not text")
            << QJsonObject{{"name", 5}} << first + standsOut + domains + workers + notReadable << false;
        // The name is trimmed and compared without regard to case, but the answer keeps the stored
        // spelling. The Workers section disappears because none of them matches.
        QTest::newRow("domain in capitals") << QJsonObject{{"name", " SHOP.Example "}}
                                            << first
                + "\nStands out:\n- shop.example: 6.0% server errors — 60,000 of 1.0M requests in 7 days ended in a "
                  "server "
                  "error (5xx) — visitors saw an error page.\n\nDomains:\n"
                + shopLine + "\n" + notReadable
                                            << false;
        QTest::newRow("quiet domain") << QJsonObject{{"name", "alpha.example"}}
                                      << first
                + "\nStands out:\n- Alpha.example: hardly any traffic — 49 requests in 7 days. Do you "
                  "still need the domain? It costs money every year.\n\nDomains:\n- Alpha.example "
                  "(Business): 49 requests, 1 server errors (2.0%)\n"
                + notReadable << false;
        // Without a finding the heading "Stands out" is left out too, not printed over an empty
        // list.
        QTest::newRow("domain without findings")
            << QJsonObject{{"name", "broken.example"}}
            << first + "\nDomains:\n- broken.example (Free): 10 requests, 0 server errors (0.0%)\n" + notReadable
            << false;
        QTest::newRow("worker") << QJsonObject{{"name", "API"}}
                                << first
                + "\nStands out:\n- Worker api: 20% errors — 100 of 500 calls in 7 days failed (exception, "
                  "time or memory limit).\n\nWorkers:\n- api: 500 calls, 100 errors\n"
                + notReadable << false;
        // Names match whole or not at all, so "Shop" does not find shop.example. The error quotes
        // the name in lower case.
        QTest::newRow("part of a name") << QJsonObject{{"name", "Shop"}}
                                        << "No domain and no Worker “shop” in the account." << true;
    }
    void answers()
    {
        QFETCH(QJsonObject, arguments);
        QFETCH(QString, text);
        QFETCH(bool, isError);
        QJsonObject snapshot = fixture();
        // Set anew for each row just before the call, which leaves half an hour before the text
        // would change to 2 h.
        snapshot.insert("at", isoSecondsAgo(90 * 60));
        writeSnapshot(snapshot);
        // Goes through the dispatch by tool name; the tests further down call cloudflareStatus
        // directly.
        const auto result = tools().call(QStringLiteral("cloudflare"), arguments, std::nullopt);
        QCOMPARE(result.text, text);
        QCOMPARE(result.isError, isError);
    }

    void firstLine_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("tokenSource");
        QTest::addColumn<QString>("text");
        QTest::newRow("just read, Wrangler")
            << qint64(0) << "wrangler"
            << "Cloudflare, last 7 days, read 0 h ago (access: Wrangler login, read-only).";
        // The source is compared exactly. The capital letter makes this an unknown source, and
        // that reads like a Wrangler login. 3 h 59 min is still 3 h.
        QTest::newRow("any other source")
            << qint64(3 * 3600 + 59 * 60) << "Verwahrix"
            << "Cloudflare, last 7 days, read 3 h ago (access: Wrangler login, read-only).";
        // -9000 seconds are -2.5 hours, printed as -2: the division cuts towards zero, it does not
        // round down to -3.
        QTest::newRow("dated in the future") << qint64(-9000) << "verwahrix"
                                             << "Cloudflare, last 7 days, read -2 h ago (access: Verwahrix).";
    }
    void firstLine()
    {
        // Nothing stands out, no zones, Workers or problems: the first line alone.
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, tokenSource);
        QFETCH(QString, text);
        writeSnapshot({{"at", isoSecondsAgo(secondsAgo)},
                       {"days", 7},
                       {"zones", QJsonArray()},
                       {"workers", QJsonArray()},
                       {"problems", QJsonArray()},
                       {"tokenSource", tokenSource}});
        QCOMPARE(tools().cloudflareStatus({}), (RorarodorTools::Result{text, false}));
    }

    void manyWorkers()
    {
        QJsonArray list;
        for (int i = 1; i <= 30; ++i)
            list.append(
                QJsonObject{{"name", QString("w%1").arg(i, 2, 10, QLatin1Char('0'))}, {"requests", 10}, {"errors", 0}});
        // A second w01 with other figures, to show below which of two equal names is answered.
        list.append(QJsonObject{{"name", "w01"}, {"requests", 77}, {"errors", 1}});
        writeSnapshot({{"at", isoSecondsAgo(0)},
                       {"days", 1},
                       {"zones", QJsonArray()},
                       {"workers", list},
                       {"problems", QJsonArray()},
                       {"tokenSource", "wrangler"}});
        const QString all = tools().cloudflareStatus({}).text;
        // Of the 31 entries 25 are listed. They are the first in file order, and the text ends
        // with w25, without a word on the six left out.
        QCOMPARE(all.count(QStringLiteral("\n- w")), 25);
        QVERIFY(all.endsWith(QStringLiteral("\n- w25: 10 calls, 0 errors")));
        // The name finds the first w01 with its 10 calls; the later one with 77 is not added or
        // listed.
        QCOMPARE(
            tools().cloudflareStatus({{"name", "W01"}}).text,
            QStringLiteral("Cloudflare, last 1 days, read 0 h ago (access: Wrangler login, read-only).\n\nWorkers:\n"
                           "- w01: 10 calls, 0 errors"));
    }

    void noSnapshot_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("{\"at\":");
        // One zone without a required member makes the whole snapshot unreadable, it is not
        // skipped alone.
        QTest::newRow("zone without plan") << QByteArray(
            "{\"at\":\"2025-06-01T08:00:00Z\",\"days\":7,\"problems\":[],\"tokenSource\":\"wrangler\",\"workers\":[],"
            "\"zones\":[{\"id\":\"z\",\"name\":\"a\",\"requests\":1,\"serverErrors\":0,\"security\":[]}]}");
        QTest::newRow("date in another form") << QByteArray(
            "{\"at\":\"2025-06-01 08:00\",\"days\":7,\"problems\":[],\"tokenSource\":\"wrangler\",\"workers\":[],"
            "\"zones\":[]}");
    }
    void noSnapshot()
    {
        QFETCH(QByteArray, content);
        // Earlier tests wrote to the same path, so the row without content would otherwise read
        // their snapshot.
        QFile::remove(file);
        if (!content.isEmpty())
            test::writeFile(file, content);
        // The argument names a domain, yet the answer is about the missing snapshot: the file is
        // read before any name is looked up.
        QCOMPARE(tools().cloudflareStatus({{"name", "a"}}), (RorarodorTools::Result{notRead, true}));
    }
};

TAVRIN_TEST(CloudflareToolTest)
#include "CloudflareToolTest.moc"
