/*
 * Derives advice by testing one zone's settings, records, registration and traffic against a fixed
 * row of rules, then merges and sorts the results for the account. advice(zone, state) first works
 * out through reachOf() whether the zone's addresses end at Cloudflare, because that decides if
 * the SSL rule offers a one-click change or only a warning. The id built in ZoneAdvice::add() is
 * what grouped() later takes apart, so its form must stay the same in both. The functions share
 * constants but no changing state.
 */
#include "portfolio-library/Cloudflare/CloudflareAdvisor.h"

#include "portfolio-library/Cloudflare/CloudflareScan.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <set>

namespace tavrin::Cloudflare {

namespace {

// Addresses with no server behind them: a record carries one so that a Worker route can answer for
// the name.
const QString workerPlaceholderV6 = QStringLiteral("100::");
const QString workerPlaceholderV4 = QStringLiteral("192.0.2.1");
// The bound is included: a zone with 1000 requests gets the HSTS and Bot Fight Mode hints, one
// with 999 does not.
constexpr qint64 busyRequests = 1000;

// Judged by the record's target alone, not by its type or name. servedBy() runs the same five
// comparisons to word its answer, so a new kind of Cloudflare target has to be added in both
// places.
bool servedByCloudflare(const Record& record)
{
    const QString& c = record.content;
    return c.endsWith(QLatin1String(pagesSuffix)) || c.endsWith(QLatin1String(workersSuffix))
        || c.endsWith(QLatin1String(tunnelSuffix)) || c == workerPlaceholderV6 || c == workerPlaceholderV4;
}

struct Reach {
    std::vector<Record> own; // proxied records of the user's own servers
    bool allCloudflare = false;
    QString affects;
};

// Works out what a stricter SSL mode would touch: the proxied records that lead to servers outside
// Cloudflare, and a sentence naming them. An unread proxied list is treated as empty for that
// sentence.
Reach reachOf(const ZoneState& state)
{
    Reach reach;
    for (const Record& record : state.proxied.value_or(std::vector<Record>()))
        if (!servedByCloudflare(record))
            reach.own.push_back(record);
    // Three things must hold: the proxied records were read, the zone's records point at
    // Cloudflare without exception, and no proxied one leads elsewhere. An unread proxied list or
    // a zone without records gives false, which withholds the one-click change.
    reach.allCloudflare = state.proxied && cloudflareOrigin(state.records) && reach.own.empty();
    if (!reach.own.empty()) {
        QStringList named;
        for (std::size_t i = 0; i < reach.own.size() && i < 3; ++i)
            named << reach.own[i].name + QStringLiteral(" (") + servedBy(reach.own[i]) + QLatin1Char(')');
        // Begins with a space because sslAdvice() appends it to a finished sentence. At most three
        // servers are named; with four, the first three are followed by “ …” and the full stop.
        reach.affects = QStringLiteral(" This would also affect: ") + named.join(QStringLiteral(", "))
            + (reach.own.size() > 3 ? QStringLiteral(" …") : QString()) + QLatin1Char('.');
    }
    return reach;
}

// Collects one zone's advice in rule order. It holds a reference to the zone, not a copy, so the
// zone must outlive it and a temporary must not be passed in.
class ZoneAdvice final {
public:
    explicit ZoneAdvice(const Zone& zone) : m_zone(zone) {}

    // `texts` must hold five entries in the order title, what, why, risk, undo; they are taken by
    // index without a length check. Zone id “abc” and key “ssl” give the id “abc:ssl”. Left-out
    // action and label make advice that can only be read, not clicked.
    void add(const QString& key, Advice::Weight weight, const QStringList& texts,
             const std::optional<QString>& action = std::nullopt, const std::optional<QString>& label = std::nullopt)
    {
        m_list.push_back({m_zone.id + QLatin1Char(':') + key, m_zone.id, m_zone.name, weight, texts[0], texts[1],
                          texts[2], texts[3], texts[4], action, label});
    }

    std::vector<Advice> sorted()
    {
        // The comparison looks at the weight alone; being stable, the sort leaves rules of equal
        // weight in the order they were added.
        std::stable_sort(m_list.begin(), m_list.end(),
                         [](const Advice& a, const Advice& b) { return a.weight > b.weight; });
        return m_list;
    }

private:
    const Zone& m_zone;
    std::vector<Advice> m_list;
};

// The fallback is worded to fit after “expires on” as well as after “until”. A known date is shown
// in local time: an expiry at 02:00 UTC reads as the day before on a machine five hours behind
// UTC.
QString expiryText(const Registration& registration)
{
    if (!registration.expires)
        return QStringLiteral("the next renewal date");
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(registration.expires->toLocalTime().date(), QStringLiteral("MMMM d, yyyy"));
}

// Adds at most one entry. “off” and “flexible” are reported for any zone, “full” only when
// everything ends at Cloudflare; “strict” and a missing value add nothing.
void sslAdvice(ZoneAdvice& out, const std::map<QString, QString>& settings, const Reach& reach)
{
    const auto ssl = settings.find(QStringLiteral("ssl"));
    if (ssl == settings.end())
        return;
    const QString& m = ssl->second;
    const std::optional<QString> strict = QStringLiteral("setting:ssl=strict");
    const std::optional<QString> strictLabel = QStringLiteral("Set to “Strict”");
    if (m == QLatin1String("off") || m == QLatin1String("flexible")) {
        // Action and label are given or withheld together. They are offered only when everything
        // ends at Cloudflare, because strict checking makes a server without a valid certificate
        // unreachable; otherwise the risk text names the servers concerned.
        out.add(
            QStringLiteral("ssl"), Advice::Weight::Important,
            {QStringLiteral("Encryption all the way to the server"),
             QStringLiteral("The SSL mode is “") + m
                 + QStringLiteral("”: between Cloudflare and your server the traffic is ")
                 + (m == QLatin1String("off") ? QStringLiteral("not encrypted at all") : QStringLiteral("unencrypted"))
                 + QStringLiteral(". Visitors see the padlock — but on the second leg the data is still exposed."),
             QStringLiteral("The most common Cloudflare mistake of solo developers: “flexible” is the default when the "
                            "server has no certificate."),
             reach.allCloudflare
                 ? QStringLiteral("None: every address of this domain is served by Cloudflare itself (Pages, Worker or "
                                  "Tunnel).")
                 : QStringLiteral(
                       "If a server behind it has no valid certificate, it becomes unreachable — then set up a "
                       "certificate first (e.g. a Cloudflare Origin Certificate).")
                     + reach.affects,
             QStringLiteral("Back to “") + m + QStringLiteral("” with one click.")},
            reach.allCloudflare ? strict : std::nullopt, reach.allCloudflare ? strictLabel : std::nullopt);
    } else if (m == QLatin1String("full") && reach.allCloudflare) {
        // A key of its own keeps this milder hint out of the “ssl” group in grouped().
        out.add(
            QStringLiteral("ssl-full"), Advice::Weight::Recommended,
            {QStringLiteral("Check the certificate at the origin"),
             QStringLiteral("The SSL mode is “full”: encrypted, but Cloudflare does not check the certificate at the "
                            "origin. “Strict” checks it as well."),
             QStringLiteral("Every address of this domain is served by Cloudflare itself (Pages, Worker or Tunnel) — "
                            "there “strict” costs nothing and closes a gap for spoofed origins."),
             QStringLiteral("Practically none for Pages, Workers and Tunnels."),
             QStringLiteral("Back to “full” with one click.")},
            strict, strictLabel);
    }
}

// A missing key gives an empty text, which equals none of the values the rules compare with.
// Settings that could not be read therefore raise no advice and count for nothing in about().
QString setting(const std::map<QString, QString>& settings, const char* key)
{
    const auto found = settings.find(QString::fromLatin1(key));
    return found == settings.end() ? QString() : found->second;
}

} // namespace

// The first match wins. A CNAME to some other host passes all the tests and ends at the last line,
// shown as its type, an arrow and the target.
QString servedBy(const Record& record)
{
    const QString& c = record.content;
    if (c.endsWith(QLatin1String(tunnelSuffix)))
        return QStringLiteral("Cloudflare Tunnel (one of your machines, via cloudflared)");
    // Cutting the suffix leaves the project: “shop” followed by the suffix becomes “Cloudflare
    // Pages (shop)”.
    if (c.endsWith(QLatin1String(pagesSuffix)))
        return QStringLiteral("Cloudflare Pages (") + QString(c).remove(QLatin1String(pagesSuffix)) + QLatin1Char(')');
    if (c.endsWith(QLatin1String(workersSuffix)))
        return QStringLiteral("Cloudflare Worker");
    // Must come before the test for A and AAAA: the placeholders are IP addresses and would
    // otherwise be presented as the user's own server.
    if (c == workerPlaceholderV6 || c == workerPlaceholderV4)
        return QStringLiteral("Cloudflare Worker (via a route, no server behind it)");
    if (record.type == QLatin1String("A") || record.type == QLatin1String("AAAA"))
        return QStringLiteral("your own server ") + c;
    return record.type + QStringLiteral(" → ") + c;
}

bool cloudflareOrigin(const std::vector<Record>& records)
{
    // std::all_of is true for an empty range, hence the first test: no records say nothing about
    // where a zone is served.
    return !records.empty() && std::all_of(records.begin(), records.end(), servedByCloudflare);
}

// The rules run one after another and add at most one entry each. Their order here is the order
// the reader sees within one weight, so moving a rule changes the output.
std::vector<Advice> advice(const Zone& zone, const ZoneState& state)
{
    const std::map<QString, QString> settings = state.settings.value_or(std::map<QString, QString>());
    const Reach reach = reachOf(state);
    ZoneAdvice out(zone);
    // The plan name is lowered and matched by its beginning, so “Free” and “Free Website” both
    // qualify.
    if (state.scannerRule == false && zone.plan.toLower().startsWith(QLatin1String("free")))
        out.add(
            QStringLiteral("scanner"), Advice::Weight::Important,
            {QStringLiteral("Block scanner paths"),
             QStringLiteral("Cloudflare blocks requests for /.env, /.git/, /.aws/, WordPress paths and similar files "
                            "before they reach your site."),
             QStringLiteral("Bots try every domain every few minutes to see whether credentials are lying around. On "
                            "your other domains this rule catches thousands of such requests a week."),
             QStringLiteral("If a real WordPress site runs here, it would be blocked too — then don’t set it."),
             QStringLiteral("Remove it again with one click.")},
            QStringLiteral("scanner-on"), QStringLiteral("Set Rule"));
    sslAdvice(out, settings, reach);
    // Kept in a variable because the HSTS rule further down depends on it as well.
    const QString https = setting(settings, "always_use_https");
    if (https == QLatin1String("off")) {
        // With SSL "off" there is no https to redirect to: the redirect would lock visitors out.
        const bool plain = setting(settings, "ssl") == QLatin1String("off");
        // With SSL “off” the advice still appears, but without a button and with a risk text that
        // asks for encryption first. sslAdvice() has by then added its own entry of the same
        // weight, which therefore stands ahead of this one.
        out.add(
            QStringLiteral("https"), Advice::Weight::Important,
            {QStringLiteral("Always use HTTPS"), QStringLiteral("Anyone who opens http:// is redirected to https://."),
             QStringLiteral("Without the redirect, an old link or a typo loads the site unencrypted — forms and "
                            "cookies included."),
             plain ? QStringLiteral("While the SSL mode is “off” there is no HTTPS to redirect to: turn encryption on "
                                    "first.")
                   : QStringLiteral("None for normal sites."),
             QStringLiteral("Off again with one click.")},
            plain ? std::nullopt : std::optional<QString>(QStringLiteral("setting:always_use_https=on")),
            plain ? std::nullopt : std::optional<QString>(QStringLiteral("Turn On")));
    }
    const QString tls = setting(settings, "min_tls_version");
    // Only the two old versions trigger; “1.2”, “1.3” and an unread setting are left alone. The
    // current value goes into the undo text so that the reader knows what to return to.
    if (tls == QLatin1String("1.0") || tls == QLatin1String("1.1"))
        out.add(
            QStringLiteral("tls"), Advice::Weight::Recommended,
            {QStringLiteral("Turn off old encryption"),
             QStringLiteral("Cloudflare then accepts only TLS 1.2 and newer (instead of ") + tls
                 + QStringLiteral(" and up)."),
             QStringLiteral("TLS 1.0 and 1.1 have been considered insecure for years; browsers of the last ten years "
                            "support 1.2."),
             QStringLiteral("Very old devices (Android 4, Windows XP) can no longer reach the site."),
             QStringLiteral("Back to ") + tls + QStringLiteral(" with one click.")},
            QStringLiteral("setting:min_tls_version=1.2"), QStringLiteral("Set to 1.2"));
    // Asks for the HTTPS redirect to be on already and for a busy zone. No action is passed:
    // settable() knows no “hsts” key, so setSetting() would refuse the change.
    if (setting(settings, "hsts") == QLatin1String("off") && https == QLatin1String("on")
        && zone.requests >= busyRequests)
        out.add(
            QStringLiteral("hsts"), Advice::Weight::Info,
            {QStringLiteral("Browsers remember HTTPS (HSTS)"),
             QStringLiteral(
                 "Browsers then open the domain over HTTPS on their own, without the detour through http://."),
             QStringLiteral("Closes the last gap on the very first visit. The usual hardening for a site that stays on "
                            "HTTPS for good."),
             QStringLiteral("It lingers in browsers: if HTTPS ever goes away, the site is unreachable for earlier "
                            "visitors until it expires."),
             QStringLiteral("Turn it off in Cloudflare — browsers forget it only after the set time.")});
    // Proposed only for a registration that is known and renews by itself, with traffic no higher
    // than quietRequests. A zone whose `measured` is false is left out, as its request count is no
    // evidence that nobody visits.
    if (state.registration && state.registration->autoRenew && zone.measured != false
        && zone.requests <= quietRequests) {
        const QString d = expiryText(*state.registration);
        out.add(
            QStringLiteral("renew"), Advice::Weight::Recommended,
            {QStringLiteral("Stop renewing the domain"),
             QStringLiteral("Cloudflare then no longer renews ") + zone.name
                 + QStringLiteral(" automatically; the domain expires on ") + d
                 + QStringLiteral(". Until then everything stays as it is."),
             QStringLiteral("The last 7 days brought %1 requests — practically nobody uses it. Every renewal costs "
                            "money.")
                 .arg(zone.requests),
             QStringLiteral("After it expires the domain is gone and anyone can register it. You can change your mind "
                            "until ")
                 + d + QLatin1Char('.'),
             QStringLiteral("Turn it back on with one click — any time until it expires.")},
            QStringLiteral("renew-off"), QStringLiteral("Stop Renewing"));
    }
    // One challenged request is enough to hold this hint back. It offers no action, since its own
    // text names cases where “off” is right.
    if (state.botFight == false && zone.requests >= busyRequests && zone.challenged() == 0)
        out.add(
            QStringLiteral("bot"), Advice::Weight::Info,
            {QStringLiteral("Bot Fight Mode is off"), QStringLiteral("Automated requests reach your site unchecked."),
             QStringLiteral("For plain websites Bot Fight Mode is worth it. If an app, a script or a webhook uses this "
                            "domain through an API, it locks them out — then off is right."),
             QStringLiteral("When on: app requests can fail."), QStringLiteral("Switch it with one click.")});
    return out.sorted();
}

std::vector<Advice> advice(const Snapshot& snapshot)
{
    std::vector<Advice> all;
    // Without states the result is empty, and a zone that has no entry among them is passed over
    // rather than reported.
    if (snapshot.states)
        for (const Zone& zone : snapshot.zones)
            if (const auto state = snapshot.states->find(zone.id); state != snapshot.states->end())
                for (Advice& item : advice(zone, state->second))
                    all.push_back(std::move(item));
    // Zone b with Important and Info and zone a with Important come out as a Important, b
    // Important, b Info. The sort is stable, so entries of one zone with equal weight keep their
    // rule order.
    std::stable_sort(all.begin(), all.end(), [](const Advice& a, const Advice& b) {
        if (a.weight != b.weight)
            return a.weight > b.weight;
        return a.zoneName < b.zoneName;
    });
    return all;
}

// Given the account's sorted advice, the groups come out ordered by their heaviest entry, because
// a group is opened where its key first appears.
std::vector<AdviceGroup> grouped(const std::vector<Advice>& advice)
{
    std::vector<AdviceGroup> groups;
    for (const Advice& item : advice) {
        // “abc:ssl” and “def:ssl” both give “ssl”, so one rule on two zones lands in one group,
        // while “abc:ssl-full” opens another. An empty id goes under an empty key.
        const QStringList pieces = item.id.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const QString key = pieces.isEmpty() ? QString() : pieces.last();
        auto group = std::find_if(groups.begin(), groups.end(), [&key](const AdviceGroup& g) { return g.key == key; });
        // insert() returns an iterator to the new group, valid even when the vector had to move
        // its elements; the one from find_if would not be.
        if (group == groups.end())
            group = groups.insert(groups.end(), AdviceGroup{key, {}});
        group->items.push_back(item);
    }
    return groups;
}

About about(const Snapshot& snapshot)
{
    About summary;
    summary.zones = qint64(snapshot.zones.size());
    summary.workers = qint64(snapshot.workers.size());
    for (const Zone& zone : snapshot.zones) {
        summary.requests += zone.requests;
        summary.caught += zone.blocked() + zone.challenged();
    }
    // Zones, workers, requests and caught are filled by now. Without states the other four numbers
    // stay 0, so a 0 there can also mean that nothing was read.
    if (!snapshot.states)
        return summary;
    std::set<QString> pagesHosts;
    for (const auto& [zoneId, state] : *snapshot.states) {
        // A flag rather than a counter: three tunnel records in one zone add 1, not 3.
        bool tunnel = false;
        for (const Record& record : state.records) {
            // Collected across the zones in a set, so two names pointing at the same Pages host
            // count once.
            if (record.content.endsWith(QLatin1String(pagesSuffix)))
                pagesHosts.insert(record.content);
            tunnel = tunnel || record.content.endsWith(QLatin1String(tunnelSuffix));
        }
        summary.tunnels += tunnel ? 1 : 0;
        const auto settings = state.settings.value_or(std::map<QString, QString>());
        summary.https += setting(settings, "always_use_https") == QLatin1String("on") ? 1 : 0;
        summary.strict += setting(settings, "ssl") == QLatin1String("strict") ? 1 : 0;
    }
    summary.pages = qint64(pagesHosts.size());
    return summary;
}

} // namespace tavrin::Cloudflare
