// The account scan, the zone state and the changes against the fake Cloudflare service.

#include "portfolio-library/Cloudflare/CloudflareChanges.h"
#include "portfolio-library/Cloudflare/CloudflareErrorPaths.h"
#include "portfolio-library/Cloudflare/CloudflareFetchError.h"
#include "portfolio-library/Cloudflare/CloudflareScan.h"
#include "portfolio-library/Cloudflare/CloudflareToken.h"
#include "portfolio-library/Cloudflare/CloudflareZoneReader.h"

#include "tests/support/FakeCloudflare.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QJsonDocument>
#include <QtTest>

#include <algorithm>
#include <atomic>

using namespace tavrin;
using namespace tavrin::Cloudflare;

namespace {

// The number in hex, padded with zeros to 32 digits: zoneId(10) is thirty zeros followed by "0a".
// Different positive numbers give different ids, so a test can name a zone by its number alone.
QString zoneId(int n)
{
    return QStringLiteral("%1").arg(n, 32, 16, QLatin1Char('0'));
}

// Sets only what nearly every test needs. The remaining fields keep the defaults of
// FakeCloudflareZone, and the tests change them before they pass the zone to addZone.
test::FakeCloudflareZone fakeZone(int n, const QString& name, qint64 requests = 0)
{
    test::FakeCloudflareZone zone;
    zone.id = zoneId(n);
    zone.name = name;
    zone.requests = requests;
    return zone;
}

QJsonObject dnsRecord(const QString& name, const QString& type, const QString& content, bool proxied)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("type"), type},
            {QStringLiteral("content"), content},
            {QStringLiteral("proxied"), proxied}};
}

// Action and enabled are fixed, so the rules built here differ only by id, description and
// expression.
QJsonObject rule(const QString& id, const QString& description, const QString& expression)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("description"), description},
            {QStringLiteral("expression"), expression},
            {QStringLiteral("action"), QStringLiteral("block")},
            {QStringLiteral("enabled"), true}};
}

// A fixed end keeps the queried period the same on every run: a scan over 7 days starts at
// 2026-03-01T12:00:00Z, the text scanPeriodAndQueries looks for.
const QDateTime scanEnd = QDateTime(QDate(2026, 3, 8), QTime(12, 0), QTimeZone::utc());

// A zone list answer of its own: each zone as {id, name, account}.
test::StubReply zoneList(const std::vector<std::pair<QString, QString>>& zones, const QString& account)
{
    // Every zone gets the same account, and the ids go in unchecked, so a test can list ids that
    // are not of Cloudflare's shape.
    QJsonArray result;
    for (const auto& [id, name] : zones)
        result.append(QJsonObject{{QStringLiteral("id"), id},
                                  {QStringLiteral("name"), name},
                                  {QStringLiteral("account"), QJsonObject{{QStringLiteral("id"), account}}}});
    // Only success and result are given; the answer has no total count of zones.
    const QJsonObject answer{{QStringLiteral("success"), true}, {QStringLiteral("result"), result}};
    return {200, QJsonDocument(answer).toJson(QJsonDocument::Compact), {{"Content-Type", "application/json"}}, 0};
}

// Compares the whole text, not a part of it, and lets other problems stand beside the wanted one.
bool holds(const std::vector<QString>& problems, const QString& problem)
{
    return std::find(problems.begin(), problems.end(), problem) != problems.end();
}

// Puts the problems that were really found into the message of a failed check.
QString joined(const std::vector<QString>& problems)
{
    return QStringList(problems.begin(), problems.end()).join(QLatin1Char('|'));
}

// The threads of this process.
int threadCount()
{
    // Linux keeps one directory per thread here. Where /proc is missing the list is empty and the
    // result is 0, so a caller has to check for the directory first.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

// Qt Test runs init before and cleanup after each test function, and again for each data row.
// Every row therefore starts with a new fake service that has recorded no requests or changes.
class CloudflareAccountTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::FakeCloudflare> m_fake;

    // For scan and zoneState, which take the connection as an argument. The calls that get none,
    // such as act, setSetting and errorPaths, depend on the environment set in init.
    Api api() const { return Api(m_fake->token(), m_fake->base()); }

private Q_SLOTS:
    void init()
    {
        // The fake has to exist before the two variables are set, since both take their values
        // from it.
        m_fake = std::make_unique<test::FakeCloudflare>();
        qputenv("BRUMMHOLT_CLOUDFLARE_API", m_fake->base().toUtf8());
        qputenv("CLOUDFLARE_API_TOKEN", m_fake->token().toUtf8());
    }
    void cleanup()
    {
        m_fake.reset();
        qunsetenv("BRUMMHOLT_CLOUDFLARE_API");
        qunsetenv("CLOUDFLARE_API_TOKEN");
        // Removes the node installation that changesRefuseTheWranglerToken writes. This happens
        // here and not at the end of that test because cleanup also runs after a failed check;
        // otherwise later tests could find the Wrangler login.
        QDir(test::homeDir() + QStringLiteral("/.nvm")).removeRecursively();
    }

    // Zones and Workers are added in a different order from the one expected, so the comparisons
    // also prove the sorting by requests, highest first.
    void scanReadsTheAccount()
    {
        auto quiet = fakeZone(1, QStringLiteral("quiet.example"), 12);
        quiet.plan = QStringLiteral("Free Website");
        auto busy = fakeZone(2, QStringLiteral("busy.example"), 5000);
        busy.serverErrors = 400;
        // Three groups go in and two are expected: the "unknown" action is dropped, and the group
        // without a source is kept with "?" in its place.
        busy.security = QJsonArray{
            QJsonObject{{QStringLiteral("count"), 30},
                        {QStringLiteral("dimensions"),
                         QJsonObject{{QStringLiteral("securityAction"), QStringLiteral("block")},
                                     {QStringLiteral("securitySource"), QStringLiteral("firewallCustom")}}}},
            QJsonObject{{QStringLiteral("count"), 9},
                        {QStringLiteral("dimensions"),
                         QJsonObject{{QStringLiteral("securityAction"), QStringLiteral("unknown")}}}},
            QJsonObject{{QStringLiteral("count"), 4},
                        {QStringLiteral("dimensions"),
                         QJsonObject{{QStringLiteral("securityAction"), QStringLiteral("managed_challenge")}}}}};
        // One record for each case: the site's own name, a proxied name that is not the site's
        // own, and one that is not proxied. The state should hold 1 record of its own and 2
        // proxied names.
        busy.dns = {
            dnsRecord(QStringLiteral("busy.example"), QStringLiteral("A"), QStringLiteral("203.0.113.7"), true),
            dnsRecord(QStringLiteral("WWW.busy.example"), QStringLiteral("CNAME"), QStringLiteral("x.pages.dev"), true),
            dnsRecord(QStringLiteral("mail.busy.example"), QStringLiteral("MX"), QStringLiteral("mx.example"), false)};
        auto unmeasured = fakeZone(3, QStringLiteral("dark.example"));
        // A zone without traffic data must stay in the list as not measured, so that it can be
        // told apart from a zone that had no requests.
        unmeasured.traffic = false;
        m_fake->addZone(quiet);
        m_fake->addZone(busy);
        m_fake->addZone(unmeasured);
        // The service reports "api" in two rows. They are added up to 100 + 50 = 150 requests and
        // 1 + 2 = 3 errors, which still puts it behind "cron" with 900.
        m_fake->addWorkerRow(QStringLiteral("api"), 100, 1);
        m_fake->addWorkerRow(QStringLiteral("cron"), 900, 0);
        m_fake->addWorkerRow(QStringLiteral("api"), 50, 2);
        // The project's pages.dev name is expected to be dropped, leaving only its custom domain.
        m_fake->addPagesProject(QStringLiteral("site"),
                                {QStringLiteral("site.pages.dev"), QStringLiteral("site.example")});

        const Snapshot snapshot = scan(7, scanEnd, api(), QStringLiteral("verwahrix"));
        QCOMPARE(snapshot.accountId, m_fake->account());
        // Compared as a whole list, so a problem in any part of the scan fails here and shows its
        // text.
        QCOMPARE(snapshot.problems, std::vector<QString>());
        QCOMPARE(snapshot.zones.size(), 3u);
        QCOMPARE(snapshot.zones[0].name, "busy.example");
        QCOMPARE(snapshot.zones[0].serverErrors, 400);
        QCOMPARE(snapshot.zones[0].security,
                 (std::vector<Action>{{"block", "firewallCustom", 30}, {"managed_challenge", "?", 4}}));
        QCOMPARE(snapshot.zones[1].name, "quiet.example");
        // The plan arrives as "Free Website" and is shortened.
        QCOMPARE(snapshot.zones[1].plan, "Free");
        QCOMPARE(snapshot.zones[2].measured, false);
        QCOMPARE(snapshot.zones[0].measured, true);
        QCOMPARE(snapshot.workers, (std::vector<Worker>{{"cron", 900, 0}, {"api", 150, 3}}));
        QCOMPARE(snapshot.pages, (std::vector<PagesProject>{{"site", {"site.example"}}}));
        QVERIFY(snapshot.states);
        QCOMPARE(snapshot.states->size(), 3u);
        // The states are keyed by zone id, so the sorting of the zones does not matter here.
        const ZoneState& state = snapshot.states->at(zoneId(2));
        // The capitalised www name is not the site's own, but it is proxied.
        QCOMPARE(state.records, (std::vector<Record>{{"busy.example", "A", "203.0.113.7", true}}));
        QCOMPARE(state.proxied->size(), 2u);
        // This zone was given no ruleset. That reads as a known answer, no scanner rule and 0
        // custom rules, and not as a problem.
        QCOMPARE(state.scannerRule, false);
        QCOMPARE(state.customRules, 0);
        QCOMPARE(state.securityLevel, "medium");
        QCOMPARE(state.settings->at(QStringLiteral("ssl")), "full");
    }

    void scanPeriodAndQueries()
    {
        m_fake->addZone(fakeZone(1, QStringLiteral("a.example")));
        scan(7, scanEnd, api(), QStringLiteral("verwahrix"));
        // Holds the last request body that asks for this data set. It stays empty if there was
        // none, and then the checks below fail.
        QByteArray traffic;
        for (const auto& request : m_fake->requests())
            if (request.body.contains("httpRequestsAdaptiveGroups"))
                traffic = request.body;
        // The query travels as a string inside JSON, so its quotes are escaped. The raw literals
        // keep the backslashes for that reason.
        QVERIFY(traffic.contains(R"(datetime_geq: \"2026-03-01T12:00:00Z\", datetime_leq: \"2026-03-08T12:00:00Z\")"));
        QVERIFY(traffic.contains(R"(requestSource: \"eyeball\")"));
        // A scan must change nothing. GraphQL is the one exception to GET, because its queries are
        // sent in a request body.
        for (const auto& request : m_fake->requests())
            QVERIFY2(request.method == "GET" || request.path.endsWith("/graphql"), request.method.constData());
    }

    // Qt Test calls a _data function before init runs for its rows, so m_fake is empty here and
    // the account id in the path has to be written out.
    void scanProblems_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("problem");
        QTest::newRow("traffic") << "/graphql"
                                 << "zone traffic: Cloudflare answers 500: Injected failure";
        QTest::newRow("pages")
            << "/accounts/acc1acc1acc1acc1acc1acc1acc1acc1/pages/projects"
            << "Pages projects: read only 10 before an error: Cloudflare answers 503: Injected failure";
    }
    void scanProblems()
    {
        QFETCH(QString, failing);
        QFETCH(QString, problem);
        m_fake->addZone(fakeZone(1, QStringLiteral("a.example"), 10));
        // Ten projects fill one page of ten exactly, so the scan has to ask for page 2 to learn
        // whether the list goes on. The failure there comes when 10 projects are already read, the
        // number the message gives.
        for (int i = 0; i < 10; ++i)
            m_fake->addPagesProject(QStringLiteral("p%1").arg(i), {});
        // The last argument limits the failure to one request, so the traffic query fails and
        // later GraphQL queries are answered again.
        if (failing == QLatin1String("/graphql"))
            m_fake->fail(failing, 500, 1);
        else
            m_fake->fail(failing + QStringLiteral("?per_page=10&page=2"), 503);
        const Snapshot snapshot = scan(7, scanEnd, api(), QStringLiteral("verwahrix"));
        QVERIFY2(std::find(snapshot.problems.begin(), snapshot.problems.end(), problem) != snapshot.problems.end(),
                 qPrintable(QStringList(snapshot.problems.begin(), snapshot.problems.end()).join(QLatin1Char('|'))));
        // A failed traffic query does not cost the zone its place in the list; it is only marked
        // as not measured. A failed Pages query keeps the projects read before it.
        if (failing == QLatin1String("/graphql")) {
            QCOMPARE(snapshot.zones[0].measured, false);
            QCOMPARE(snapshot.zones[0].requests, 0);
        } else {
            QCOMPARE(snapshot.pages->size(), 10u);
        }
    }

    void scanOfManyZonesNamesWhatIsMissing()
    {
        for (int i = 1; i <= 50; ++i)
            m_fake->addZone(fakeZone(i, QStringLiteral("z%1.example").arg(i)));
        // The service claims 73 zones but lists 50, so the scan has to report the gap from the
        // total and not from the entries it received.
        m_fake->setTotalZones(73);
        // Only one reading of one zone is turned away. It must show up in that zone's own problems
        // and not end the scan.
        m_fake->fail(QStringLiteral("/zones/") + zoneId(7) + QStringLiteral("/bot_management"), 429);
        const Snapshot snapshot = scan(7, scanEnd, api(), QStringLiteral("verwahrix"));
        QCOMPARE(snapshot.problems.front(), "read only the first 50 of 73 zones");
        QCOMPARE(snapshot.states->at(zoneId(7)).problems,
                 std::vector<QString>{"Bot Fight Mode: Cloudflare answers 429: Rate limited"});
        // The value is absent and not false: after a failed read it is unknown whether the mode is
        // on.
        QVERIFY(!snapshot.states->at(zoneId(7)).botFight);
    }

    void idsOfAnotherShapeNeverReachAPath_data()
    {
        QTest::addColumn<QString>("zone"); // the listing's second zone, beside a sound one
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("problem");
        // Equal to the fake's own account id; the test compares with m_fake->account() to tell the
        // sound rows from the others.
        const QString sound = QStringLiteral("acc1acc1acc1acc1acc1acc1acc1acc1");
        QTest::newRow("zone climbing out")
            << "../../../etc" << sound << "left out 1 zone(s) whose id is not a Cloudflare id";
        QTest::newRow("zone with a query")
            << zoneId(2) + QStringLiteral("?x=1") << sound << "left out 1 zone(s) whose id is not a Cloudflare id";
        // Cutting off the first zero leaves valid hex digits, so only the length is wrong.
        QTest::newRow("zone of 31 digits")
            << zoneId(2).mid(1) << sound << "left out 1 zone(s) whose id is not a Cloudflare id";
        QTest::newRow("account climbing out")
            << zoneId(2) << "../../etc"
            << "the account id is not a Cloudflare id: Workers, Pages and registrations not read";
        // The opposite case: 31 sound characters and a quote make the right length, so a check of
        // the length alone would let it pass.
        QTest::newRow("account with a quote")
            << zoneId(2) << sound.left(31) + QLatin1Char('"')
            << "the account id is not a Cloudflare id: Workers, Pages and registrations not read";
    }
    void idsOfAnotherShapeNeverReachAPath()
    {
        QFETCH(QString, zone);
        QFETCH(QString, account);
        QFETCH(QString, problem);
        m_fake->addZone(fakeZone(1, QStringLiteral("a.example")));
        m_fake->addZone(fakeZone(2, QStringLiteral("b.example")));
        // The fake still knows both zones, but the listing hands out the row's ids. Paths given to
        // answerWith and fail begin below /client/v4, while the recorded requests carry that
        // prefix.
        m_fake->answerWith(
            QStringLiteral("/zones?"),
            zoneList({{zoneId(1), QStringLiteral("a.example")}, {zone, QStringLiteral("b.example")}}, account));
        const Snapshot snapshot = scan(7, scanEnd, api(), QStringLiteral("verwahrix"));
        QVERIFY2(holds(snapshot.problems, problem), qPrintable(joined(snapshot.problems)));
        // An unusable neighbour or account must not stop the reading of the sound zone.
        QVERIFY(snapshot.states->contains(zoneId(1)));
        // In the account rows the second zone is sound and has to be read; in the zone rows it
        // must have no state at all.
        QCOMPARE(snapshot.states->contains(zone), validZone(zone));
        const bool soundAccount = account == m_fake->account();
        QCOMPARE(snapshot.accountId, soundAccount ? std::optional(account) : std::nullopt);
        // Every request stays below the account's own ids and the zones of Cloudflare's shape.
        QStringList below{QStringLiteral("/client/v4/graphql"), QStringLiteral("/client/v4/zones?"),
                          QStringLiteral("/client/v4/zones/") + zoneId(1) + QLatin1Char('/'),
                          QStringLiteral("/client/v4/accounts/") + m_fake->account() + QLatin1Char('/')};
        // The second zone's path is allowed only if its id has the right shape. The closing slash
        // matters: an id followed by "?x=1" does not match the sound id's prefix.
        if (validZone(zone))
            below << QStringLiteral("/client/v4/zones/") + zone + QLatin1Char('/');
        for (const test::StubRequest& request : m_fake->requests()) {
            const QString path = QString::fromUtf8(request.path);
            // Catches the ids that climb out by their text, wherever in the path they appear.
            QVERIFY2(!path.contains(QLatin1String("etc")) && !path.contains(QLatin1String("..")), request.path);
            // Covers what the check above cannot see: an id of 31 digits or one with a query holds
            // neither "etc" nor "..", but matches none of the allowed beginnings.
            QVERIFY2(
                std::any_of(below.begin(), below.end(), [&](const QString& start) { return path.startsWith(start); }),
                request.path);
        }
    }

    void zoneEntriesThatDoNotReadAreNamed_data()
    {
        QTest::addColumn<QByteArray>("others"); // entries after a sound first zone
        QTest::addColumn<QString>("problem");
        // The id is no text, but the name can be read, so the message uses the name.
        QTest::newRow("an id that is a number") << QByteArray("{\"id\":7,\"name\":\"b.example\"}")
                                                << "left out 1 zone entry without a text id and name: b.example";
        // Without a readable name the entry is given by its position, counted from 1. The sound
        // zone is entry 1, so the first of the others is entry 2.
        QTest::newRow("no name") << "{\"id\":\"" + zoneId(2).toUtf8() + "\"}"
                                 << "left out 1 zone entry without a text id and name: entry 2";
        QTest::newRow("a text, a list and a name that is a number")
            << QByteArray("\"c.example\",[],{\"id\":\"x\",\"name\":3}")
            << "left out 3 zone entries without a text id and name: entry 2, entry 3, entry 4";
        // Seven entries fail, five are named and the rest are counted. The last one has a readable
        // name but falls into the "2 more".
        QTest::newRow("more than five") << QByteArray("1,2,3,4,5,6,{\"name\":\"g.example\"}")
                                        << "left out 7 zone entries without a text id and name: entry 2, entry 3, "
                                           "entry 4, entry 5, entry 6 and 2 more";
    }
    void zoneEntriesThatDoNotReadAreNamed()
    {
        QFETCH(QByteArray, others);
        QFETCH(QString, problem);
        m_fake->addZone(fakeZone(1, QStringLiteral("a.example")));
        const QJsonObject first{{QStringLiteral("id"), zoneId(1)},
                                {QStringLiteral("name"), QStringLiteral("a.example")},
                                {QStringLiteral("account"), QJsonObject{{QStringLiteral("id"), m_fake->account()}}}};
        // The body is put together as text so that a row can supply any JSON values, not only
        // objects. The comma is always written, so a row must supply at least one entry.
        const QByteArray body = "{\"success\":true,\"result\":[" + QJsonDocument(first).toJson(QJsonDocument::Compact)
            + ',' + others + "]}";
        m_fake->answerWith(QStringLiteral("/zones?"), {200, body, {{"Content-Type", "application/json"}}, 0});
        const Snapshot snapshot = scan(7, scanEnd, api(), QStringLiteral("verwahrix"));
        QVERIFY2(holds(snapshot.problems, problem), qPrintable(joined(snapshot.problems)));
        // The zone that reads is kept.
        QCOMPARE(snapshot.zones.size(), std::size_t(1));
        QCOMPARE(snapshot.zones.front().name, u"a.example"_qs);
    }

    void listsOfAnotherShapeAreProblems_data()
    {
        QTest::addColumn<QString>("path"); // below the account or zone 1
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("problem"); // of the snapshot, or with "DNS" of the zone
        // Both paths are prefixes: the real requests add a query for the page, and the replaced
        // answer has to apply to them as well.
        const QString account = QStringLiteral("/accounts/acc1acc1acc1acc1acc1acc1acc1acc1");
        const QString zone = QStringLiteral("/zones/") + zoneId(1);
        // Valid JSON that reports success, but with an object where the list belongs. It must not
        // count as a zone without records.
        QTest::newRow("records as an object")
            << zone + QStringLiteral("/dns_records") << QByteArray(R"({"success":true,"result":{}})")
            << "DNS: Cloudflare: the answer holds no record list";
        // Here the JSON itself ends too early. The message names the method and the path, without
        // the paging query of the request.
        QTest::newRow("records cut off") << zone + QStringLiteral("/dns_records")
                                         << QByteArray("{\"success\":true,\"result\":[")
                                         << "DNS: Cloudflare: the answer to GET /client/v4" + zone
                + "/dns_records is not Cloudflare's JSON";
        QTest::newRow("projects as text")
            << account + QStringLiteral("/pages/projects") << QByteArray(R"({"success":true,"result":"none"})")
            << "Pages projects: read only 0 before an error: Cloudflare: the answer holds no project list";
    }
    void listsOfAnotherShapeAreProblems()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, problem);
        auto zone = fakeZone(1, QStringLiteral("a.example"));
        // The zone gets one record and the account one project, so each row can show that the list
        // that was not replaced is still read.
        zone.dns = {dnsRecord(QStringLiteral("a.example"), QStringLiteral("A"), QStringLiteral("192.0.2.1"), true)};
        m_fake->addZone(zone);
        m_fake->addPagesProject(QStringLiteral("site"), {QStringLiteral("a.example")});
        m_fake->answerWith(path, {200, body, {{"Content-Type", "application/json"}}, 0});
        const Snapshot snapshot = scan(7, scanEnd, api(), QStringLiteral("verwahrix"));
        const ZoneState& state = snapshot.states->at(zoneId(1));
        // The beginning of the text decides where the problem belongs: DNS to the zone's state,
        // Pages projects to the snapshot.
        if (problem.startsWith(QLatin1String("DNS"))) {
            QCOMPARE(state.problems, std::vector<QString>{problem});
            // Neither the site's records nor its proxied ones pass for an empty zone.
            QVERIFY(state.records.empty());
            // Absent, not empty: an empty list would say that the zone has no proxied names.
            QVERIFY(!state.proxied);
            QCOMPARE(snapshot.pages->size(), 1u);
        } else {
            QCOMPARE(snapshot.problems, std::vector<QString>{problem});
            QCOMPARE(state.records.size(), 1u);
        }
    }

    void namesFromAnswersStayOneSegment()
    {
        // The zone name comes from an answer and goes into the registrar path, so it carries the
        // characters that would end a segment or start a query.
        auto zone = fakeZone(1, QStringLiteral("a.example/../../../etc?x"));
        zone.registrar = QJsonObject{{QStringLiteral("current_registrar"), QStringLiteral("cloudflare")}};
        m_fake->addZone(zone);
        scan(7, scanEnd, api(), QStringLiteral("verwahrix"));
        QStringList registrar;
        for (const test::StubRequest& request : m_fake->requests())
            if (request.path.contains("/registrar/"))
                registrar << QString::fromUtf8(request.path);
        // Exactly one request is expected. Each slash becomes %2F and the question mark %3F; the
        // dots stay, but without a bare slash they form no segment of their own.
        QCOMPARE(registrar,
                 QStringList{QStringLiteral("/client/v4/accounts/") + m_fake->account()
                             + QStringLiteral("/registrar/domains/a.example%2F..%2F..%2F..%2Fetc%3Fx")});
    }

    void pagesCutAtTheirLimitSaySo_data()
    {
        QTest::addColumn<int>("projects");
        QTest::addColumn<int>("read");
        QTest::addColumn<bool>("cut");
        // With ten projects a page, 199 end on a 20th page that holds only 9, so the list is known
        // to be complete.
        QTest::newRow("one short of the limit") << 199 << 199 << false;
        // 205 projects need 21 pages. Reading stops after 20, which gives 200 projects and the
        // problem that the list goes on.
        QTest::newRow("beyond the limit") << 205 << 200 << true;
    }
    void pagesCutAtTheirLimitSaySo()
    {
        QFETCH(int, projects);
        QFETCH(int, read);
        QFETCH(bool, cut);
        m_fake->addZone(fakeZone(1, QStringLiteral("a.example")));
        for (int i = 0; i < projects; ++i)
            m_fake->addPagesProject(QStringLiteral("p%1").arg(i), {});
        const Snapshot snapshot = scan(7, scanEnd, api(), QStringLiteral("verwahrix"));
        QCOMPARE(int(snapshot.pages->size()), read);
        QCOMPARE(snapshot.problems,
                 cut ? std::vector<QString>{"Pages projects: read only the first 200; the list goes on"}
                     : std::vector<QString>());
    }

    void zoneReadersRunAtMostFiftyAtOnce()
    {
        // Without /proc threadCount returns 0 and the limit below would hold without having been
        // measured.
        if (!QFileInfo::exists(QStringLiteral("/proc/self/task")))
            QSKIP("counts threads through /proc");
        // More zones than one listing page may hold: a server that does not keep to it.
        std::vector<std::pair<QString, QString>> zones;
        // One reader for each zone would mean about 200 threads, far above the limit checked
        // below.
        for (int i = 1; i <= 200; ++i)
            zones.emplace_back(zoneId(i), QStringLiteral("z%1.example").arg(i));
        m_fake->answerWith(QStringLiteral("/zones?"), zoneList(zones, m_fake->account()));
        // Delays the answers so that the readers overlap; with instant answers the peak could stay
        // low whatever the limit.
        m_fake->setLatency(2);
        std::atomic<int> peak{0};
        m_fake->observe([&peak] {
            const int now = threadCount();
            // Raises the peak without a lock, as the observer may run on several threads at once.
            // If peak is 40, this call counted 45 and another stores 47 first, the exchange fails,
            // seen becomes 47 and the loop ends with 47 kept.
            for (int seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {}
        });
        // Taken after the fake is set up, so threads that already run are not charged to the scan.
        const int before = threadCount();
        const Snapshot snapshot = scan(7, scanEnd, api(), QStringLiteral("verwahrix"));
        // The observer refers to the local peak, so it is taken away before this function can
        // return.
        m_fake->observe({});
        // The limit may only make zones wait; none may be left out.
        QCOMPARE(snapshot.states->size(), zones.size());
        // 50 readers (the caller among them) and the network layer's own threads, at most.
        QVERIFY2(peak.load() - before <= 50 + 6, qPrintable(QStringLiteral("%1 threads more").arg(peak - before)));
    }

    void zoneStateReadings()
    {
        auto zone = fakeZone(1, QStringLiteral("a.example"));
        // The second rule has the program's description but another expression, so scannerRule can
        // only be true if the description decides. customRules counts both rules.
        zone.ruleset = QJsonObject{
            {QStringLiteral("id"), QStringLiteral("rs1")},
            {QStringLiteral("rules"),
             QJsonArray{
                 rule("r1", QStringLiteral("mine"), QStringLiteral("(http.request.uri.path contains \"/.env\")")),
                 rule("r2", QString::fromUtf8(scannerDescription), QStringLiteral("true"))}}};
        zone.hsts = false;
        // The registrar's name is in mixed case and is still recognised. auto_renew is missing and
        // is expected to read as false.
        zone.registrar = QJsonObject{{QStringLiteral("current_registrar"), QStringLiteral("CloudFlare")},
                                     {QStringLiteral("expires_at"), QStringLiteral("2027-01-02")}};
        // At 100 records a page these go well beyond the 20 pages that are read. None of the h
        // names is the site's own, so they add nothing to state.records.
        for (int i = 0; i < 2500; ++i)
            zone.dns.append(dnsRecord(QStringLiteral("h%1.a.example").arg(i), QStringLiteral("A"),
                                      QStringLiteral("192.0.2.9"), true));
        // Put first so that it is on the first page; at the end of the list it would lie beyond
        // the pages that are read. In lower case, www counts as the site's own.
        zone.dns.insert(
            0,
            dnsRecord(QStringLiteral("www.a.example"), QStringLiteral("CNAME"), QStringLiteral("a.pages.dev"), true));
        m_fake->addZone(zone);
        const ZoneState state = zoneState(zone.id, zone.name, api(), m_fake->account());
        QCOMPARE(state.scannerRule, true);
        QCOMPARE(state.customRules, 2);
        QCOMPARE(state.settings->at(QStringLiteral("hsts")), "off");
        QVERIFY(state.registration);
        QCOMPARE(state.registration->autoRenew, false);
        // The registration gives only a date without a time, and the expiry is expected to stay
        // absent.
        QVERIFY(!state.registration->expires);
        // 25 pages: 20 are read, the list of proxied records would be partial and stays absent.
        QCOMPARE(state.records.size(), 1u);
        QVERIFY(!state.proxied);
        // Stopping at the page limit is not reported as a problem here; the absent proxied list is
        // the only sign of it.
        QVERIFY(state.problems.empty());
        int dnsRequests = 0;
        for (const auto& request : m_fake->requests())
            dnsRequests += request.path.contains("/dns_records") ? 1 : 0;
        QCOMPARE(dnsRequests, 20);
    }

    void dnsFailureDropsEveryRecord()
    {
        auto zone = fakeZone(1, QStringLiteral("a.example"));
        // 300 records make three full pages, so the failure on page 3 comes after 200 records were
        // read. Keeping those would pass off a partial list as the whole.
        for (int i = 0; i < 300; ++i)
            zone.dns.append(
                dnsRecord(QStringLiteral("a.example"), QStringLiteral("A"), QStringLiteral("192.0.2.9"), true));
        m_fake->addZone(zone);
        m_fake->fail(QStringLiteral("/zones/") + zone.id + QStringLiteral("/dns_records?per_page=100&page=3"), 500);
        const ZoneState state = zoneState(zone.id, zone.name, api(), std::nullopt);
        QVERIFY(state.records.empty());
        QVERIFY(!state.proxied);
        // DNS is the only problem: the missing account id is not reported as one.
        QCOMPARE(state.problems, std::vector<QString>{"DNS: Cloudflare answers 500: Injected failure"});
    }

    void zoneStateChecksTheIdFirst()
    {
        // Caught by hand and not with QVERIFY_THROWS_EXCEPTION, because the text of the error is
        // compared too.
        try {
            zoneState(QStringLiteral("../accounts"), QStringLiteral("a.example"));
            QFAIL("no error");
        } catch (const FetchError& error) {
            QCOMPARE(error.description(), "Cloudflare: no zone id");
        }
        // The id is refused before anything is sent, so it never becomes part of a path.
        QVERIFY(m_fake->requests().isEmpty());
    }

    // The rule is added beside the zone's own rules; only a zone without any gets a new entry point.
    void scannerOn_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QByteArray>("method");
        // The number of rules after the scanner rule was added, so it includes that rule.
        QTest::addColumn<int>("rules");
        QTest::newRow("beside other rules") << true << QByteArray("POST") << 2;
        QTest::newRow("no entry point yet") << false << QByteArray("PUT") << 1;
    }
    void scannerOn()
    {
        QFETCH(bool, existing);
        QFETCH(QByteArray, method);
        QFETCH(int, rules);
        auto zone = fakeZone(1, QStringLiteral("a.example"));
        if (existing)
            zone.ruleset = QJsonObject{
                {QStringLiteral("id"), QStringLiteral("rs1")},
                {QStringLiteral("rules"),
                 QJsonArray{rule("r1", QStringLiteral("mine"), QStringLiteral("ip.src eq 1.2.3.4"))}}};
        m_fake->addZone(zone);
        QCOMPARE(act(Act::ScannerOn, zone.id),
                 "Scanner rule set: /.env, /.git/, WordPress paths and the like are blocked at the edge.");
        QCOMPARE(m_fake->refused(), QStringList());
        const auto changes = m_fake->changes();
        QCOMPARE(changes.size(), 1u);
        QCOMPARE(changes[0].method, method);
        // Read from the fake's stored zone and not from the request, so this checks what the
        // change has led to.
        const QJsonArray stored = m_fake->zone(zone.id).ruleset->value(QStringLiteral("rules")).toArray();
        QCOMPARE(stored.size(), rules);
        // The new rule comes last, after the user's own.
        QCOMPARE(stored.last().toObject().value(QStringLiteral("expression")).toString(), scannerExpression());
        QVERIFY(scannerExpression().startsWith(
            R"((http.request.uri.path contains "/.env") or (http.request.uri.path contains "/.git/"))"));
        // The second call finds the rule and writes nothing. The count at the end confirms it: 2
        // changes, one for adding and one for removing.
        QCOMPARE(act(Act::ScannerOn, zone.id), "The scanner rule is already in place.");
        QCOMPARE(act(Act::ScannerOff, zone.id), "Tavrin’s scanner rule removed.");
        // Only the program's own rule goes. Of 2 rules 1 remains; in a zone that had none the list
        // becomes empty.
        QCOMPARE(m_fake->zone(zone.id).ruleset->value(QStringLiteral("rules")).toArray().size(), rules - 1);
        QCOMPARE(m_fake->changes().size(), 2u);
    }

    // The rule is written under its English name; a rule an earlier version wrote under the
    // German one is still recognised as this program's own.
    void scannerRuleByItsDescription_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("answer");
        QTest::newRow("English") << "Brummholt: Block scanner paths"
                                 << "Tavrin’s scanner rule removed.";
        QTest::newRow("German, from earlier versions") << "Brummholt: Scanner-Pfade blocken"
                                                       << "Tavrin’s scanner rule removed.";
        // Here the description only begins like the program's own. The whole text has to match, so
        // an edited rule counts as the user's and stays.
        QTest::newRow("edited by the user") << "Brummholt: Block scanner paths (mine)"
                                            << "No scanner rule set by Tavrin found — nothing changed.";
    }
    void scannerRuleByItsDescription()
    {
        QFETCH(QString, description);
        QFETCH(QString, answer);
        auto zone = fakeZone(1, QStringLiteral("a.example"));
        m_fake->addZone(zone);
        // The first half writes a rule into one zone to fix the description used for writing. The
        // second half tests recognition in another zone, whose rules are given by hand.
        act(Act::ScannerOn, zone.id);
        const QJsonArray written = m_fake->zone(zone.id).ruleset->value(QStringLiteral("rules")).toArray();
        QCOMPARE(written.size(), 1);
        QCOMPARE(written[0].toObject().value(QStringLiteral("description")).toString(),
                 "Brummholt: Block scanner paths");
        auto set = fakeZone(2, QStringLiteral("b.example"));
        // The second rule has the program's exact expression in every row, so only the description
        // can decide whether it is removed.
        set.ruleset = QJsonObject{{QStringLiteral("id"), QStringLiteral("rs1")},
                                  {QStringLiteral("rules"),
                                   QJsonArray{rule("r1", QStringLiteral("mine"), QStringLiteral("true")),
                                              rule("r2", description, scannerExpression())}}};
        m_fake->addZone(set);
        QCOMPARE(act(Act::ScannerOff, set.id), answer);
        const bool removed = answer == QStringLiteral("Tavrin’s scanner rule removed.");
        QCOMPARE(m_fake->zone(set.id).ruleset->value(QStringLiteral("rules")).toArray().size(), removed ? 1 : 2);
    }

    // A rule list that vanished between the read and the write is not replaced wholesale.
    void scannerOnKeepsOtherRulesWhenTheAddFails()
    {
        auto zone = fakeZone(1, QStringLiteral("a.example"));
        zone.ruleset = QJsonObject{
            {QStringLiteral("id"), QStringLiteral("rs1")},
            {QStringLiteral("rules"), QJsonArray{rule("r1", QStringLiteral("mine"), QStringLiteral("true"))}}};
        m_fake->addZone(zone);
        // The ruleset can still be read; only adding to it answers 404. That must not be taken for
        // a zone without an entry point, where a PUT writes the whole list and the user's rule
        // would be lost.
        m_fake->fail(QStringLiteral("/zones/") + zone.id + QStringLiteral("/rulesets/rs1/rules"), 404);
        QVERIFY_THROWS_EXCEPTION(FetchError, act(Act::ScannerOn, zone.id));
        // No second attempt by another way: the error reaches the caller and the user's rule is
        // still there.
        QVERIFY(m_fake->changes().empty());
        QCOMPARE(m_fake->zone(zone.id).ruleset->value(QStringLiteral("rules")).toArray().size(), 1);
    }

    void otherActs()
    {
        auto zone = fakeZone(1, QStringLiteral("a.example"));
        // The settings are read before they are written back. enable_js has to survive the change,
        // while using_latest_model must not be sent, as the comparison of the body below shows.
        zone.botManagement = QJsonObject{{QStringLiteral("fight_mode"), false},
                                         {QStringLiteral("enable_js"), true},
                                         {QStringLiteral("using_latest_model"), true}};
        zone.registrar = QJsonObject{{QStringLiteral("current_registrar"), QStringLiteral("cloudflare")},
                                     {QStringLiteral("auto_renew"), true}};
        m_fake->addZone(zone);
        QCOMPARE(act(Act::BotOn, zone.id), "Bot Fight Mode turned on.");
        // act is given only the zone id, so the domain in the message and in the request path has
        // to come from a read.
        QCOMPARE(act(Act::RenewOff, zone.id), "a.example will no longer be renewed.");
        // Without custom rules there is nothing to remove: the 404 is passed on, nothing written.
        QVERIFY_THROWS_EXCEPTION(FetchError, act(Act::ScannerOff, zone.id));
        // Taken after the failed removal, so the count of 2 also proves that the removal wrote
        // nothing.
        const auto changes = m_fake->changes();
        QCOMPARE(changes.size(), 2u);
        QCOMPARE(changes[0].body.toObject(),
                 (QJsonObject{{QStringLiteral("enable_js"), true}, {QStringLiteral("fight_mode"), true}}));
        QCOMPARE(changes[1].path, "/accounts/acc1acc1acc1acc1acc1acc1acc1acc1/registrar/domains/a.example");
        QCOMPARE(changes[1].body.toObject(), (QJsonObject{{QStringLiteral("auto_renew"), false}}));
        QCOMPARE(m_fake->refused(), QStringList());
    }

    void settings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("readFails");
        // The message of the change or, in the rows that are refused, the text of the error.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("writes");
        QTest::newRow("changed") << "ssl"
                                 << "strict" << false << "Changed: SSL mode from “full” to “strict”."
                                 << "full" << 1;
        QTest::newRow("already") << "ssl"
                                 << "full" << false << "Already set to “full”."
                                 << "full" << 0;
        // A failed read of the old value does not stop the change. The message shows "?" for it,
        // and before stays absent.
        QTest::newRow("unknown before") << "ssl"
                                        << "strict" << true << "Changed: SSL mode from “?” to “strict”." << QString()
                                        << 1;
        // The key may be set, but not to this value. The next row has a key that may not be set at
        // all.
        QTest::newRow("not allowed") << "ssl"
                                     << "none" << false << "Cloudflare: Tavrin may not set ssl=none" << QString() << 0;
        QTest::newRow("not settable") << "security_level"
                                      << "high" << false << "Cloudflare: Tavrin may not set security_level=high"
                                      << QString() << 0;
    }
    void settings()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, readFails);
        QFETCH(QString, message);
        QFETCH(QString, before);
        QFETCH(int, writes);
        const auto zone = fakeZone(1, QStringLiteral("a.example"));
        m_fake->addZone(zone);
        // Fails once only: the read takes the failure, and the write below the same path goes
        // through.
        if (readFails)
            m_fake->fail(QStringLiteral("/zones/") + zone.id + QStringLiteral("/settings/"), 500, 1);
        // One body serves both outcomes. A refused setting lands in the catch, which also checks
        // that nothing was sent, not even a read.
        try {
            const SettingChange change = setSetting(zone.id, key, value);
            QCOMPARE(change.message, message);
            // An absent old value is compared as an empty text, which is what the rows without one
            // give.
            QCOMPARE(change.before.value_or(QString()), before);
        } catch (const FetchError& error) {
            QCOMPARE(error.description(), message);
            QVERIFY(m_fake->requests().isEmpty());
        }
        QCOMPARE(int(m_fake->changes().size()), writes);
        // Looks at the stored setting as well, since a recorded change alone does not prove that
        // the value arrived.
        if (writes)
            QCOMPARE(m_fake->zone(zone.id).settings.at(key), value);
    }

    void changesRefuseTheWranglerToken()
    {
        // With the variable set its token would be found, and the Wrangler login would not be
        // tested.
        qunsetenv("CLOUDFLARE_API_TOKEN");
        // A Wrangler login that hands out the account's own token: it reads, but may change nothing.
        const QString bin = test::homeDir() + QStringLiteral("/.nvm/versions/node/v22.0.0/bin");
        test::writeFile(bin + QStringLiteral("/node"), "#!/bin/sh\necho " + m_fake->token().toUtf8() + "\n");
        // Without the right to execute, the script could not be started and no token would be
        // found.
        QFile::setPermissions(bin + QStringLiteral("/node"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        test::writeFile(bin + QStringLiteral("/wrangler"), "// script\n");
        // Makes sure that the Wrangler token is found and is the fake's valid one. The refusals
        // below then come from the token's source and not from a wrong token.
        const auto found = token(QProcessEnvironment::systemEnvironment());
        QVERIFY(found);
        QCOMPARE(found->token, m_fake->token());
        QCOMPARE(found->source, "wrangler");
        const auto zone = fakeZone(1, QStringLiteral("a.example"));
        m_fake->addZone(zone);
        // Both ways of changing something are tried, as each has to refuse the token by itself.
        for (const auto& change : std::vector<std::function<void()>>{[&] { act(Act::BotOn, zone.id); },
                                                                     [&] { setSetting(zone.id, "ssl", "strict"); }}) {
            try {
                change();
                QFAIL("no error");
            } catch (const FetchError& error) {
                QCOMPARE(
                    error.description(),
                    "Cloudflare: Changes need the token from Verwahrix (profile wibbelt), not the Wrangler login.");
            }
        }
        QVERIFY(m_fake->requests().isEmpty());
    }

    void errorPathsOfAZone()
    {
        auto zone = fakeZone(1, QStringLiteral("a.example"));
        // An undefined path or status leaves the dimension out altogether, which is not the same
        // as sending it as null.
        const auto group = [](const QJsonValue& path, const QJsonValue& status, const QJsonValue& count) {
            QJsonObject dimensions;
            if (!path.isUndefined())
                dimensions.insert(QStringLiteral("clientRequestPath"), path);
            if (!status.isUndefined())
                dimensions.insert(QStringLiteral("edgeResponseStatus"), status);
            return QJsonObject{{QStringLiteral("count"), count}, {QStringLiteral("dimensions"), dimensions}};
        };
        // A group without a status is kept with status 0. The one without a path is dropped,
        // although its count of 9 would put it second.
        zone.errorGroups = {group("/a", 502, 30), group("/a", 504, 3), group("/b", QJsonValue::Undefined, 2),
                            group(QJsonValue::Undefined, 500, 9)};
        m_fake->addZone(zone);
        QCOMPARE(errorPaths(zone.id, 7, scanEnd),
                 (std::vector<ErrorPath>{{"/a", 502, 30}, {"/a", 504, 3}, {"/b", 0, 2}}));
        // A zone the service does not know gives an empty list and no error.
        QCOMPARE(errorPaths(zoneId(99), 7, scanEnd), std::vector<ErrorPath>());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// below the class it refers to.
TAVRIN_TEST(CloudflareAccountTest)
#include "CloudflareAccountTest.moc"
