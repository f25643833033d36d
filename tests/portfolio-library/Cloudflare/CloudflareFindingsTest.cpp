// Findings of a snapshot and the shared words for shares, counts and security actions.

#include "portfolio-library/Cloudflare/CloudflareFindings.h"

#include "common/Json.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::Cloudflare;

namespace {

// The id gets the prefix "id-" and reappears as the subject of a finding. measured stays unknown
// unless a test sets it, and unknown is treated differently from false when quiet domains are
// sought.
Zone zone(const QString& name, qint64 requests, qint64 serverErrors, std::optional<bool> measured = std::nullopt)
{
    return {QStringLiteral("id-") + name, name, QStringLiteral("Free"), requests, serverErrors, {}, measured};
}

// The span is fixed at 7 days, which is where "in 7 days" in the expected sentences comes from.
// The fixed time keeps the result independent of the clock.
Snapshot snapshot(std::vector<Zone> zones, std::vector<Worker> workers = {})
{
    Snapshot s;
    s.at = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    s.days = 7;
    s.zones = std::move(zones);
    s.workers = std::move(workers);
    s.tokenSource = QStringLiteral("wrangler");
    return s;
}

// Reduces findings to their titles in the given order, for tests where the selection or sequence
// matters and not the full text.
QStringList titles(const std::vector<Finding>& found)
{
    QStringList out;
    for (const Finding& finding : found)
        out << finding.title;
    return out;
}

} // namespace

// Goes from the small wording functions to whole findings built with them, so a change to how
// shares or counts are written also breaks the full sentences further down. The tests that compare
// a complete Finding pin subject, name, title and reason at once.
class CloudflareFindingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void percent_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0.0%";
        // A share above zero that would round to nothing gets words instead, so that it is not
        // mistaken for the true zero in the row above.
        QTest::newRow("tiny") << 0.0004 << "under 0.1%";
        QTest::newRow("just a tenth") << 0.001 << "0.1%";
        QTest::newRow("one decimal") << 0.0746 << "7.5%";
        QTest::newRow("exactly five") << 0.05 << "5.0%";
        // The format is chosen before rounding: 9.99% is below ten, so it keeps its decimal and
        // becomes "10.0%", while exactly 0.1 gives "10%".
        QTest::newRow("below ten") << 0.0999 << "10.0%";
        QTest::newRow("ten") << 0.1 << "10%";
        // 12.5% becomes 13%; rounding halves to the even number would give 12% here.
        QTest::newRow("half rounds away") << 0.125 << "13%";
        QTest::newRow("quarter") << 0.25 << "25%";
        QTest::newRow("all") << 1.0 << "100%";
    }
    void percent()
    {
        QFETCH(double, share);
        QFETCH(QString, text);
        // Qualified because the slot of the same name hides the function inside this class. The
        // same holds for count and describe below.
        QCOMPARE(Cloudflare::percent(share), text);
    }

    // Three ranges: in full with commas below 100,000, whole thousands up to a million, then
    // millions with one decimal.
    void count_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("small") << qint64(999) << "999";
        QTest::newRow("grouped") << qint64(12345) << "12,345";
        QTest::newRow("below 100K") << qint64(99999) << "99,999";
        QTest::newRow("100K") << qint64(100000) << "100K";
        // Thousands are cut, not rounded, so 123,999 gives "123K" and 999,999 can never turn into
        // "1000K".
        QTest::newRow("rounded down") << qint64(123999) << "123K";
        QTest::newRow("just below a million") << qint64(999999) << "999K";
        QTest::newRow("a million") << qint64(1000000) << "1.0M";
        // Millions are rounded, unlike thousands: 1.26 becomes "1.3M".
        QTest::newRow("millions") << qint64(1260000) << "1.3M";
    }
    void count()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(Cloudflare::count(n), text);
    }

    void describe_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::newRow("block, own rule") << "block"
                                         << "firewallCustom"
                                         << "blocked · your own rule";
        QTest::newRow("managed challenge") << "managed_challenge"
                                           << "firewallManaged"
                                           << "checked for a human · Cloudflare managed rules";
        QTest::newRow("js challenge") << "js_challenge"
                                      << "botFight"
                                      << "checked for a human · Bot Fight Mode";
        QTest::newRow("challenge") << "challenge"
                                   << "bic"
                                   << "checked for a human · browser check";
        QTest::newRow("skip") << "skip"
                              << "ratelimit"
                              << "let through (exception) · rate limit";
        // "unknown" is a source with wording of its own, not an example of an unrecognised one.
        QTest::newRow("log") << "log"
                             << "unknown"
                             << "only logged · not stated";
        // Both names differ from known ones only slightly, by an underscore and by a capital
        // letter. Matching is exact, and what is not recognised is passed through unchanged.
        QTest::newRow("look-alikes stay") << "jschallenge"
                                          << "FirewallCustom"
                                          << "jschallenge · FirewallCustom";
    }
    void describe()
    {
        QFETCH(QString, action);
        QFETCH(QString, source);
        QFETCH(QString, text);
        // The 12 is the event count, which has no part in the text.
        QCOMPARE(Cloudflare::describe({action, source, 12}), text);
    }

    // Two conditions must hold: at least 100 requests and a share of at least 5%. 5 of 100 just
    // meets both, 50 of 99 has the share but too few requests, and 49 of 1000 is only 4.9%.
    void serverErrorThreshold_data()
    {
        QTest::addColumn<qint64>("requests");
        QTest::addColumn<qint64>("errors");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("100 requests, exactly 5 %")
            << qint64(100) << qint64(5) << QStringList{"a.example: 5.0% server errors"};
        QTest::newRow("99 requests") << qint64(99) << qint64(50) << QStringList();
        QTest::newRow("below 5 %") << qint64(1000) << qint64(49) << QStringList();
    }
    void serverErrorThreshold()
    {
        QFETCH(qint64, requests);
        QFETCH(qint64, errors);
        QFETCH(QStringList, found);
        QCOMPARE(titles(findings(snapshot({zone("a.example", requests, errors)}))), found);
    }

    void serverErrorFindingInFull()
    {
        // 60,000 of 1,000,000 is 6.0%. The sentence shows two number formats side by side, since
        // 60,000 is written in full and the million is shortened.
        const auto found = findings(snapshot({zone("big.example", 1'000'000, 60'000, true)}));
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(
            found[0],
            (Finding{Finding::Kind::ServerErrors, "id-big.example", "big.example", "big.example: 6.0% server errors",
                     "60,000 of 1.0M requests in 7 days ended in a server error (5xx) — visitors saw an error page."}));
        // The id joins the kind and the subject with a colon, so it stays the same when the
        // numbers in the title change.
        QCOMPARE(found[0].id(), QStringLiteral("serverErrors:id-big.example"));
    }

    void workerFindingInFull()
    {
        // Only "api" qualifies, with 30,000 of 150,000 or 20%. "ok" has 1% errors, and "rare"
        // fails every time but has just 99 calls, below the minimum of 100.
        const auto found = findings(snapshot({}, {{"ok", 1000, 10}, {"api", 150'000, 30'000}, {"rare", 99, 99}}));
        QCOMPARE(found.size(), size_t(1));
        // A Worker has no separate id here, so its name serves as both subject and name.
        QCOMPARE(found[0],
                 (Finding{Finding::Kind::WorkerErrors, "api", "api", "Worker api: 20% errors",
                          "30,000 of 150K calls in 7 days failed (exception, time or memory limit)."}));
    }

    // Fewer than 50 requests make a domain quiet, even none at all, unless measured is explicitly
    // false: then the zero only means that there are no numbers.
    void quietDomains_data()
    {
        QTest::addColumn<qint64>("requests");
        QTest::addColumn<std::optional<bool>>("measured");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("49, measured unknown") << qint64(49) << std::optional<bool>() << true;
        QTest::newRow("0, measured") << qint64(0) << std::optional<bool>(true) << true;
        QTest::newRow("0, not measured") << qint64(0) << std::optional<bool>(false) << false;
        QTest::newRow("50") << qint64(50) << std::optional<bool>() << false;
    }
    void quietDomains()
    {
        QFETCH(qint64, requests);
        QFETCH(std::optional<bool>, measured);
        QFETCH(bool, quiet);
        const auto found = findings(snapshot({zone("q.example", requests, 0, measured)}));
        // Checked before the element is read, so a missing finding ends the test here and not with
        // an access beyond the vector.
        QCOMPARE(found.size(), size_t(quiet ? 1 : 0));
        if (quiet)
            QCOMPARE(found[0],
                     (Finding{Finding::Kind::Quiet, "id-q.example", "q.example", "q.example: hardly any traffic",
                              QString::number(requests)
                                  + " requests in 7 days. Do you still need the domain? It costs money every year."}));
    }

    void order()
    {
        // Equal shares keep snapshot order; Workers follow zones; quiet domains come last by name.
        const auto found = findings(
            snapshot({zone("zeta.example", 10, 0), zone("b.example", 200, 20), zone("a.example", 100, 10),
                      zone("c.example", 100, 50), zone("Alpha.example", 0, 0)},
                     {{"w1", 100, 10}, {"w2", 100, 90}}));
        QCOMPARE(titles(found),
                 QStringList({"c.example: 50% server errors", "b.example: 10% server errors",
                              "a.example: 10% server errors", "Worker w2: 90% errors", "Worker w1: 10% errors",
                              "Alpha.example: hardly any traffic", "zeta.example: hardly any traffic"}));
    }

    // Neither zones nor Workers is a valid input and gives an empty list.
    void emptySnapshot() { QVERIFY(findings(snapshot({})).empty()); }

    void findingJson()
    {
        const Finding quiet{Finding::Kind::Quiet, "z1", "q.example", "q.example: hardly any traffic", "why"};
        const QJsonObject json = quiet.toJson();
        // The id is not stored in the JSON; it is derived again from kind and subject after
        // reading.
        QCOMPARE(json,
                 QJsonObject({{"kind", "quiet"},
                              {"subject", "z1"},
                              {"name", "q.example"},
                              {"title", "q.example: hardly any traffic"},
                              {"why", "why"}}));
        QCOMPARE(quiet.id(), QStringLiteral("quiet:z1"));
        QCOMPARE(Finding::fromJson(json), quiet);
        QJsonObject unknownKind = json;
        // The kind is matched with its exact case, so "Quiet" is an unknown kind and throws.
        unknownKind.insert("kind", "Quiet");
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, Finding::fromJson(unknownKind));
        // Starts again from the intact object, so the missing key is the only reason for the
        // error.
        QJsonObject missing = json;
        missing.remove("why");
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, Finding::fromJson(missing));
    }
};

// The moc output has to follow the class, because the class is declared in this .cpp file and not
// in a header.
TAVRIN_TEST(CloudflareFindingsTest)
#include "CloudflareFindingsTest.moc"
