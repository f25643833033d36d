// Setting advice for a zone and the account, what serves a record, the account summary, and
// how a zone's error paths are put into words.

#include "portfolio-library/Cloudflare/CloudflareAdvisor.h"
#include "portfolio-library/Cloudflare/CloudflareFindings.h"

#include "common/Json.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

// Checks the Cloudflare advice against small hand-built zones and states, comparing whole lists,
// ids and sentences so that a change in wording or order shows up. Helpers build a zone and its
// state, the call under test turns them into advice, and grouping or summing then works on that
// result. Many tests are table-driven: a slot ending in _data declares columns and rows, and its
// partner fetches them by the same column names. The metatype declarations let vectors of error
// paths and records travel as such columns. No state is shared between tests.
Q_DECLARE_METATYPE(std::vector<tavrin::Cloudflare::ErrorPath>)
Q_DECLARE_METATYPE(std::vector<tavrin::Cloudflare::Record>)

using namespace tavrin;
using namespace tavrin::Cloudflare;

namespace {

// The id is the name with "id-" in front, so "a.example" becomes "id-a.example"; the expected
// advice ids below are spelled with that prefix. The zone has no server errors, no security events
// and an unknown measured flag.
Zone adviceZone(const QString& name, qint64 requests, const QString& plan = QStringLiteral("Free"))
{
    return {QStringLiteral("id-") + name, name, plan, requests, 0, {}, std::nullopt};
}

// Fills in nothing but the settings. A part of the state left unset counts as unknown and brings
// no advice of its own, which lets a test with a single setting expect a single advice.
ZoneState stateWith(std::map<QString, QString> settings)
{
    ZoneState state;
    state.settings = std::move(settings);
    return state;
}

// Keeps the order of the list, so one comparison checks which advice is given and in which
// sequence.
QStringList ids(const std::vector<Advice>& list)
{
    QStringList out;
    for (const Advice& item : list)
        out << item.id;
    return out;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs a test once per row of its
// _data slot. A row's values must be streamed in the order and with the exact types of its
// columns.
class CloudflareAdviceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void servedBy_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("served");
        // An address record normally counts as the owner's own server. This placeholder address is
        // the exception: it is read as a Worker route with nothing behind it.
        QTest::newRow("route placeholder") << "A"
                                           << "192.0.2.1"
                                           << "Cloudflare Worker (via a route, no server behind it)";
        QTest::newRow("own v6") << "AAAA"
                                << "2001:db8::5"
                                << "your own server 2001:db8::5";
        QTest::newRow("outside host") << "CNAME"
                                      << "shops.example.net"
                                      << "CNAME → shops.example.net";
        // The project name in brackets is what stands before ".pages.dev", here "blog". The tunnel
        // and worker rows below drop the host name instead.
        QTest::newRow("pages") << "CNAME"
                               << "blog.pages.dev"
                               << "Cloudflare Pages (blog)";
        QTest::newRow("tunnel") << "CNAME"
                                << "abc.cfargotunnel.com"
                                << "Cloudflare Tunnel (one of your machines, via cloudflared)";
        QTest::newRow("worker") << "CNAME"
                                << "api.me.workers.dev"
                                << "Cloudflare Worker";
    }
    void servedBy()
    {
        QFETCH(QString, type);
        QFETCH(QString, content);
        QFETCH(QString, served);
        // The qualification is needed: inside the class the plain name finds this test slot, which
        // takes no arguments.
        QCOMPARE(Cloudflare::servedBy(Record{"x.example", type, content, true}), served);
    }

    // With several settings open at once, the advice comes out as scanner, ssl, tls, hsts, bot.
    // always_use_https is already on, so no https advice appears, and without a registration there
    // is none about renewal.
    void fullOrderOfOneZone()
    {
        ZoneState state = stateWith(
            {{"ssl", "flexible"}, {"always_use_https", "on"}, {"hsts", "off"}, {"min_tls_version", "1.0"}});
        // An explicit false means known to be off and yields advice. Left unset, as in the next
        // test, neither of these two does.
        state.scannerRule = false;
        state.botFight = false;
        const auto list = advice(adviceZone("a.example", 5000), state);
        QCOMPARE(ids(list),
                 (QStringList{"id-a.example:scanner", "id-a.example:ssl", "id-a.example:tls", "id-a.example:hsts",
                              "id-a.example:bot"}));
        QCOMPARE(list[0].action, "scanner-on");
        // Proxied records unknown: the ssl change is not safe to offer in one click.
        QVERIFY(!list[1].action);
        // The button label is absent together with the action, so an advice without a one-click
        // change has no button text either.
        QVERIFY(!list[1].actionLabel);
    }

    // Moving to strict encryption can break servers of one's own, so the risk text has to name
    // them and the one-click action has to be withheld. The second half shows the opposite case,
    // where the only proxied record is served by Pages.
    void sslRiskNamesOwnServers()
    {
        ZoneState state = stateWith({{"ssl", "flexible"}});
        std::vector<Record> proxied;
        // Five servers are more than the text lists: h1 to h3 are named and h4 and h5 shrink to
        // the ellipsis.
        for (int i = 1; i <= 5; ++i)
            proxied.push_back(
                {QStringLiteral("h%1.a.example").arg(i), "A", QStringLiteral("203.0.113.%1").arg(i), true});
        state.proxied = proxied;
        // Only the first record is here while all five are in proxied. That h2 and h3 still appear
        // in the risk proves that the names are taken from proxied.
        state.records = {proxied[0]};
        const auto list = advice(adviceZone("a.example", 10), state);
        QCOMPARE(list.size(), 1u);
        // Just the end is compared, because the sentence is appended to a general risk text. Its
        // leading space separates the two.
        QVERIFY2(
            list[0].risk.endsWith(" This would also affect: h1.a.example (your own server 203.0.113.1), h2.a.example "
                                  "(your own server 203.0.113.2), h3.a.example (your own server 203.0.113.3) …."),
            qPrintable(list[0].risk));
        QVERIFY(!list[0].action);

        // Pages serves the only proxied record, so no server of one's own is at stake and the
        // change to strict is offered. The undo text quotes the mode found in the settings, here
        // "off".
        ZoneState served = stateWith({{"ssl", "off"}});
        served.proxied = std::vector<Record>{{"a.example", "CNAME", "a.pages.dev", true}};
        served.records = *served.proxied;
        const auto offered = advice(adviceZone("a.example", 10), served);
        QCOMPARE(offered[0].action, "setting:ssl=strict");
        QCOMPARE(offered[0].undo, "Back to “off” with one click.");
        QVERIFY(offered[0].what.contains("not encrypted at all"));
    }

    // Redirecting to https while the edge has no https at all would lock every visitor out.
    void httpsIsNoOneClickFixWhileSslIsOff_data()
    {
        QTest::addColumn<QString>("ssl");
        QTest::addColumn<bool>("oneClick");
        QTest::newRow("ssl off") << "off" << false;
        QTest::newRow("ssl full") << "full" << true;
        // Only a known "off" blocks the one-click fix; an SSL mode that was not read does not.
        QTest::newRow("ssl unknown") << QString() << true;
    }
    void httpsIsNoOneClickFixWhileSslIsOff()
    {
        QFETCH(QString, ssl);
        QFETCH(bool, oneClick);
        std::map<QString, QString> settings{{"always_use_https", "off"}};
        // The unknown case leaves the key out of the map instead of storing an empty mode, since a
        // missing key is what stands for unknown.
        if (!ssl.isEmpty())
            settings["ssl"] = ssl;
        const auto list = advice(adviceZone("a.example", 10), stateWith(settings));
        // Searched by id because the ssl rows bring an advice of their own beside this one, so a
        // fixed index would not do.
        const auto https = std::find_if(list.begin(), list.end(),
                                        [](const Advice& a) { return a.id.endsWith(":https"); });
        // Has to come before the iterator is used: QVERIFY leaves the function on failure, which
        // keeps the end iterator from being dereferenced.
        QVERIFY(https != list.end());
        QCOMPARE(https->action.has_value(), oneClick);
        QCOMPARE(https->actionLabel.has_value(), oneClick);
    }

    // Ending the renewal is suggested below 50 requests, so 49 is advised and 50 is not. Zero
    // requests with measured set to false is no sign of a quiet domain, because nothing was
    // counted; an unset flag does not stand in the way.
    void renewal_data()
    {
        QTest::addColumn<qint64>("requests");
        QTest::addColumn<std::optional<bool>>("measured");
        QTest::addColumn<bool>("advised");
        QTest::newRow("quiet") << qint64(49) << std::optional<bool>() << true;
        QTest::newRow("50 requests") << qint64(50) << std::optional<bool>() << false;
        QTest::newRow("not measured") << qint64(0) << std::optional<bool>(false) << false;
    }
    void renewal()
    {
        QFETCH(qint64, requests);
        QFETCH(std::optional<bool>, measured);
        QFETCH(bool, advised);
        Zone zone = adviceZone("old.example", requests);
        zone.measured = measured;
        ZoneState state;
        // The second field is empty, and the text then speaks of "the next renewal date" in
        // general.
        state.registration = Registration{true, std::nullopt};
        const auto list = advice(zone, state);
        QCOMPARE(list.size(), advised ? 1u : 0u);
        if (advised) {
            QVERIFY(list[0].what.contains("the domain expires on the next renewal date."));
            QCOMPARE(list[0].action, "renew-off");
        }
    }

    // Follows one snapshot through advice, grouping and summary. The same kind of advice from
    // different zones stands together, ahead of the next kind.
    void accountOrderGroupsAndSummary()
    {
        Snapshot snapshot;
        snapshot.at = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
        Zone b = adviceZone("b.example", 100);
        b.security = {{"block", "firewallCustom", 5}, {"managed_challenge", "bic", 3}};
        // The requests add up to 100 + 20 + 7 = 127 in the summary, and the two security entries
        // of b.example to 5 + 3 = 8.
        snapshot.zones = {b, adviceZone("a.example", 20), adviceZone("c.example", 7)};
        snapshot.workers = {{"w", 1, 0}};
        ZoneState https = stateWith({{"always_use_https", "off"}, {"min_tls_version", "1.1"}, {"ssl", "strict"}});
        https.records = {{"www.b.example", "CNAME", "site.pages.dev", true},
                         {"b.example", "CNAME", "t.cfargotunnel.com", true}};
        ZoneState other = stateWith({{"always_use_https", "off"}});
        other.records = {{"www.a.example", "CNAME", "site.pages.dev", true},
                         {"a.example", "CNAME", "u.cfargotunnel.com", true},
                         {"a.example", "CNAME", "v.cfargotunnel.com", true}};
        // c.example gets no state on purpose: it brings no advice, yet still counts among the
        // three zones and the 127 requests.
        snapshot.states = std::map<QString, ZoneState>{{b.id, https}, {QStringLiteral("id-a.example"), other}};
        const auto all = advice(snapshot);
        // a.example leads although b.example comes first in the snapshot and has more requests.
        // The tls entry shows that 1.1 is still too low a version.
        QCOMPARE(ids(all), (QStringList{"id-a.example:https", "id-b.example:https", "id-b.example:tls"}));
        const auto groups = grouped(all);
        // The group key is the part of the advice id after the colon, so three advices become two
        // groups: https with two items and tls with one.
        QCOMPARE(groups.size(), 2u);
        QCOMPARE(groups[0].key, "https");
        QCOMPARE(ids(groups[0].items), (QStringList{"id-a.example:https", "id-b.example:https"}));
        QCOMPARE(groups[1].key, "tls");
        QVERIFY(grouped({}).empty());
        QCOMPARE(about(snapshot), (About{3, 1, 1, 2, 127, 8, 0, 1}));
        // Without states the third, fourth and last figures fall to 0, as they are drawn from the
        // states. Zones, workers, requests and security events stay the same.
        snapshot.states.reset();
        QCOMPARE(about(snapshot), (About{3, 1, 0, 0, 127, 8, 0, 0}));
        QVERIFY(advice(snapshot).empty());
    }

    // A group is titled by its first advice: the weak "full" advice never stands under the title
    // of the important "flexible" one, nor the other way round.
    void sslModesGroupUnderTheirOwnTitles_data()
    {
        QTest::addColumn<QStringList>("modes"); // the SSL mode of a.example, b.example, …
        QTest::addColumn<QStringList>("groups"); // "key: title ×items"
        QTest::newRow("flexible and full") << QStringList{"flexible", "full"}
                                           << QStringList{"ssl: Encryption all the way to the server ×1",
                                                          "ssl-full: Check the certificate at the origin ×1"};
        // The modes are swapped between the zones but the groups are not, so group order follows
        // the advice and not the zone names.
        QTest::newRow("full and flexible") << QStringList{"full", "flexible"}
                                           << QStringList{"ssl: Encryption all the way to the server ×1",
                                                          "ssl-full: Check the certificate at the origin ×1"};
        // "off" and "flexible" share one key and one title, hence a single group with two items.
        QTest::newRow("off and flexible")
            << QStringList{"off", "flexible"} << QStringList{"ssl: Encryption all the way to the server ×2"};
        QTest::newRow("full twice") << QStringList{"full", "full"}
                                    << QStringList{"ssl-full: Check the certificate at the origin ×2"};
    }
    void sslModesGroupUnderTheirOwnTitles()
    {
        QFETCH(QStringList, modes);
        QFETCH(QStringList, groups);
        Snapshot snapshot;
        // Creates the empty map inside the optional; the loop dereferences it and would otherwise
        // touch an optional without a value.
        snapshot.states.emplace();
        for (int at = 0; at < modes.size(); ++at) {
            // Counts letters up from a: index 0 gives "a.example", index 1 gives "b.example".
            const QString name = QString(QChar(u'a' + at)) + QStringLiteral(".example");
            const Zone zone = adviceZone(name, 100);
            // HTTPS redirection is on and TLS 1.2 is the minimum, so the SSL mode is the only one
            // of these settings that leads to advice.
            ZoneState state = stateWith({{"ssl", modes[at]}, {"always_use_https", "on"}, {"min_tls_version", "1.2"}});
            state.records = {{name, "CNAME", "site.pages.dev", true}};
            state.proxied = state.records;
            snapshot.zones.push_back(zone);
            (*snapshot.states)[zone.id] = state;
        }
        QStringList seen;
        for (const AdviceGroup& group : grouped(advice(snapshot)))
            if (group.key.startsWith(QLatin1String("ssl")))
                seen << group.key + QStringLiteral(": ") + group.items.front().title
                        + QStringLiteral(" ×%1").arg(group.items.size());
        QCOMPARE(seen, groups);
    }

    void adviceJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("reads");
        // Left without braces and weight so that each row can add its own ending. The action keys
        // are missing as well, which must not stop the text from being read.
        const QByteArray base =
            R"("id":"z:ssl","zoneId":"z","zoneName":"a","title":"t","what":"w","why":"y","risk":"r","undo":"u")";
        QTest::newRow("recommended") << "{" + base + R"(,"weight":1})" << true;
        // A number outside the known weights is refused, not clamped, and the next row shows that
        // the text "1" is not converted to a number.
        QTest::newRow("weight 3") << "{" + base + R"(,"weight":3})" << false;
        QTest::newRow("weight as text") << "{" + base + R"(,"weight":"1"})" << false;
    }
    void adviceJson()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, reads);
        // Both outcomes are checked: a bad row that decodes fails at the first QVERIFY, and a good
        // row that throws fails in the catch.
        try {
            const Advice read = Advice::fromJson(QJsonDocument::fromJson(text).object());
            QVERIFY(reads);
            QCOMPARE(read.weight, Advice::Weight::Recommended);
            // A missing action is left out of the JSON altogether, not written as null, and
            // reading the result back gives an equal advice.
            QVERIFY(!read.toJson().contains("action"));
            QCOMPARE(Advice::fromJson(read.toJson()), read);
        } catch (const json::DecodeError&) {
            QVERIFY(!reads);
        }
    }

    void explainErrorPaths_data()
    {
        QTest::addColumn<std::vector<ErrorPath>>("paths");
        QTest::addColumn<std::vector<Record>>("records");
        QTest::addColumn<QString>("text");
        // Six paths with 5 answers of 522 make 30, and one 500 path adds 5: 30 of 35, or about
        // 86%, already counts as "almost all".
        std::vector<ErrorPath> six;
        for (int i = 0; i < 6; ++i)
            six.push_back({QStringLiteral("/p%1").arg(i), 522, 5});
        six.push_back({"/x", 500, 5});
        // Skips the first two paths, leaving four with 522 plus the 500 path. The new counts give
        // 4 × 8 = 32 of 35, so the share stays high and only the number of paths drops, too few to
        // say "on every page".
        std::vector<ErrorPath> four(six.begin() + 2, six.end());
        for (ErrorPath& p : four)
            p.count = p.status == 522 ? 8 : 3;
        const std::vector<Record> pages{{"a.example", "CNAME", "a.pages.dev", true}};
        QTest::newRow("every page")
            << six << std::vector<Record>()
            << "Almost all 522: the server behind Cloudflare does not answer — on every page, so not "
               "a bug in the code. Is the machine, the container or the tunnel still running?";
        QTest::newRow("few paths") << four << std::vector<Record>()
                                   << "Almost all 522: the server behind Cloudflare does not answer.";
        QTest::newRow("on Pages")
            << six << pages
            << "Almost all 522: this is served by Cloudflare Pages or a Worker — there it means a "
               "function or a fetch behind it took too long. Check the project: functions, external "
               "calls, time limits.";
        // Two codes with 5 answers each: neither passes half, so no single code is named.
        QTest::newRow("mixed") << std::vector<ErrorPath>{{"/a", 500, 5}, {"/b", 502, 5}} << std::vector<Record>()
                               << "Mixed errors — the paths below show where.";
        // Being served by Pages changes the explanation of a 522, but a 503 keeps its general
        // wording.
        QTest::newRow("503 on Pages") << std::vector<ErrorPath>{{"/a", 503, 5}} << pages
                                      << "Almost all 503: the service is overloaded or under maintenance.";
        // A path with a count of 0 gives no total to take a share of, so there is no explanation.
        QTest::newRow("none") << std::vector<ErrorPath>{{"/a", 500, 0}} << pages << QString();
        // Only server errors are explained: the 502 is the error, however many 404s stand beside it.
        QTest::newRow("404s beside a 502")
            << std::vector<ErrorPath>{{"/wp-login.php", 404, 90}, {"/api", 502, 10}} << std::vector<Record>()
            << "Almost all 502: the server behind Cloudflare does not answer.";
        QTest::newRow("only 404s") << std::vector<ErrorPath>{{"/a", 404, 9}} << std::vector<Record>() << QString();
    }
    void explainErrorPaths()
    {
        QFETCH(std::vector<ErrorPath>, paths);
        QFETCH(std::vector<Record>, records);
        QFETCH(QString, text);
        // No explanation is turned into an empty string, which lets the rows express it in a plain
        // text column.
        QCOMPARE(explain(paths, records).value_or(QString()), text);
    }

    // The days passed in show up in what was checked, here 7. The goal for server errors names the
    // next 7 days even when 3 is passed, so that span does not follow the argument.
    void contractOfAQuietDomain()
    {
        const FindingContract quiet = contract(Finding{Finding::Kind::Quiet, "z", "a", "t", "w"}, 7);
        QCOMPARE(quiet.checked, "Cloudflare’s numbers for the last 7 days. Website traffic only, not mail.");
        QCOMPARE(contract(Finding{Finding::Kind::ServerErrors, "z", "a", "t", "w"}, 3).doneWhen,
                 "Under 5% server errors over the next 7 days.");
    }
};

// The class with Q_OBJECT lives in a .cpp file, so the moc output must be included after it, under
// the name of this source file.
TAVRIN_TEST(CloudflareAdviceTest)
#include "CloudflareAdviceTest.moc"
