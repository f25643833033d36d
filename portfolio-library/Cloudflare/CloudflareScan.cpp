/*
 * Runs the requests of one account scan in order and gathers their results into a Snapshot. The
 * zone list comes first, because its zones and account decide what else is asked; its failure ends
 * the scan. Traffic, Workers, zone states and Pages follow, each working from those ids and all
 * but the zone states adding to one shared list of problems. A FetchError in the traffic, Worker
 * or Pages step is caught there and becomes a problem line, so what the other steps read is kept.
 * Zones are sorted and moved into the snapshot near the end, once nothing refers to them by
 * position any more.
 */
#include "portfolio-library/Cloudflare/CloudflareScan.h"

#include "portfolio-library/Cloudflare/CloudflareAnswer.h"
#include "portfolio-library/Cloudflare/CloudflareFetchError.h"
#include "portfolio-library/Cloudflare/CloudflarePath.h"
#include "portfolio-library/Cloudflare/CloudflareReading.h"
#include "portfolio-library/Cloudflare/CloudflareToken.h"
#include "portfolio-library/Cloudflare/CloudflareZoneReader.h"

#include "common/Concurrently.h"
#include "common/Dates.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>

namespace tavrin::Cloudflare {

namespace {

// Together these bound the Pages listing: 20 requests of 10 projects reach at most 200.
constexpr int pagesPerRequest = 10;
constexpr int pagesRequestLimit = 20;
// Zones read side by side; each reader waits on its own requests.
constexpr std::size_t zoneReadersAtOnce = 50;

// The time window as texts, made once in scan so that the traffic and Worker queries cover the
// same span.
struct Period {
    QString start;
    QString end;
};

// Adds the quotes and escapes nothing, so the text must hold no quote or backslash. The callers
// pass ids that passed the shape checks, formatted dates and a fixed word.
QString graphqlText(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Builds one query for all zones, with an aliased block per zone so that the same `zones` field
// can be asked repeatedly. The alias carries the index that takeTraffic looks up. `sec` returns at
// most the 12 largest pairs of action and source, so the blocked and challenged sums of a zone
// cover only those.
QString trafficQuery(const std::vector<Zone>& zones, const Period& period)
{
    const QString filter = QStringLiteral("datetime_geq: %1, datetime_leq: %2, requestSource: %3")
                               .arg(graphqlText(period.start), graphqlText(period.end),
                                    graphqlText(QStringLiteral("eyeball")));
    QStringList blocks;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        blocks
            << QStringLiteral(
                   "z%1: zones(filter: {zoneTag: %2}) {\n"
                   "  total: httpRequestsAdaptiveGroups(limit: 1, filter: {%3}) { count }\n"
                   "  errs: httpRequestsAdaptiveGroups(limit: 1, filter: {%3, edgeResponseStatus_geq: 500}) { count }\n"
                   "  sec: httpRequestsAdaptiveGroups(limit: 12, filter: {%3, securityAction_neq: \"\"}, "
                   "orderBy: [count_DESC]) { count dimensions { securityAction securitySource } }\n"
                   "}")
                   .arg(i)
                   .arg(graphqlText(zones[i].id), filter);
    }
    return QStringLiteral("{ viewer {\n") + blocks.join(QLatin1Char('\n')) + QStringLiteral("\n} }");
}

void readTraffic(std::vector<Zone>& zones, std::vector<QString>& problems, const Period& period, const Api& api)
{
    try {
        takeTraffic(api.graphql(trafficQuery(zones, period)), zones);
    } catch (const FetchError& error) {
        // One query serves all zones, so its failure leaves every zone unmeasured. Their zero
        // counts must not pass for a quiet site.
        for (Zone& zone : zones)
            zone.measured = false;
        problems.push_back(QStringLiteral("zone traffic: ") + error.description());
    }
}

// Asks for at most 200 rows, which listedWorkers sums per script. On failure the list is empty,
// and the problem line is what tells this from an account without Workers.
std::vector<Worker> readWorkers(const QString& account, std::vector<QString>& problems, const Period& period,
                                const Api& api)
{
    const QString query =
        QStringLiteral("{ viewer { accounts(filter: {accountTag: %1}) {\n"
                       "  workersInvocationsAdaptive(limit: 200, filter: {datetime_geq: %2, datetime_leq: %3}) {\n"
                       "    sum { requests errors } dimensions { scriptName }\n"
                       "  }\n"
                       "} } }")
            .arg(graphqlText(account), graphqlText(period.start), graphqlText(period.end));
    try {
        return listedWorkers(api.graphql(query));
    } catch (const FetchError& error) {
        problems.push_back(QStringLiteral("Worker calls: ") + error.description());
        return {};
    }
}

std::map<QString, ZoneState> readStates(const std::vector<Zone>& zones, const std::optional<QString>& account,
                                        const Api& api)
{
    std::vector<std::function<ZoneState()>> readers;
    readers.reserve(zones.size());
    // The readers hold references, not copies: `zones`, `account` and `api` must stay alive and
    // unchanged until concurrently has returned. scan sorts the zones only afterwards.
    for (const Zone& zone : zones)
        readers.push_back([&zone, &api, &account] { return zoneState(zone.id, zone.name, api, account); });
    std::vector<ZoneState> states = concurrently(std::move(readers), zoneReadersAtOnce);
    std::map<QString, ZoneState> byZone;
    // Results are paired with zones by index and then stored by id, so the later sorting of the
    // zones does not affect them.
    for (std::size_t i = 0; i < zones.size(); ++i)
        byZone[zones[i].id] = std::move(states[i]);
    return byZone;
}

std::vector<PagesProject> readPages(const QString& account, std::vector<QString>& problems, const Api& api)
{
    std::vector<PagesProject> projects;
    for (int page = 1; page <= pagesRequestLimit; ++page) {
        std::vector<PagesProject> listed;
        std::size_t count = 0; // a project without a name is left out, but fills its place on the page
        try {
            const QJsonObject reply = api.get(
                apiPath({QStringLiteral("accounts"), account, QStringLiteral("pages"), QStringLiteral("projects")})
                + QStringLiteral("?per_page=%1&page=%2").arg(pagesPerRequest).arg(page));
            listed = listedProjects(reply);
            // The raw count decides whether to go on. A page of 10 with one nameless project lists
            // 9, and stopping on that number would lose the pages after it.
            count = answer::listed(reply, QStringLiteral("project list")).size();
        } catch (const FetchError& error) {
            // What was read stays, but the list must not pass for the whole account.
            problems.push_back(QStringLiteral("Pages projects: read only %1 before an error: ").arg(projects.size())
                               + error.description());
            break;
        }
        projects.insert(projects.end(), std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()));
        // A short page, an empty one included, is the last, so no further request is made.
        if (count < std::size_t(pagesPerRequest))
            break;
        // Reached only when the last permitted page was full. The number given counts the projects
        // kept, so nameless ones are not in it.
        if (page == pagesRequestLimit)
            problems.push_back(
                QStringLiteral("Pages projects: read only the first %1; the list goes on").arg(projects.size()));
    }
    return projects;
}

} // namespace

// Finds the token in the process environment or wherever else token() looks, then hands over to
// the overload below. `source` is recorded in the snapshot as the token's origin; the token itself
// is not stored there.
Snapshot scan(qint64 days, const QDateTime& now)
{
    const auto found = token(QProcessEnvironment::systemEnvironment());
    if (!found)
        throw FetchError::noToken();
    return scan(days, now, Api(found->token), found->source);
}

Snapshot scan(qint64 days, const QDateTime& now, const Api& api, const QString& tokenSource)
{
    // Not caught here: without the zone list there is nothing to build on, and throwing keeps the
    // caller from getting a half-empty snapshot.
    const QJsonObject listing = api.get(QStringLiteral("/zones?per_page=50"));
    std::vector<QString> problems;
    std::vector<Zone> zones = listedZones(listing, problems);
    const std::optional<QString> account = listedAccount(listing, problems);
    // For 7 days the start lies 604,800 seconds before `now`. The same `now` becomes the
    // snapshot's time, so the window can be worked out from the snapshot.
    const Period period{dates::toIso8601(now.addSecs(-days * 86'400)), dates::toIso8601(now)};
    // Without zones the query would have an empty selection, which GraphQL does not allow.
    if (!zones.empty())
        readTraffic(zones, problems, period, api);
    std::vector<Worker> workers;
    if (account)
        workers = readWorkers(*account, problems, period, api);
    // Zones and problems are left empty here, since the steps below still use the one and add to
    // the other; both are moved in at the end.
    Snapshot snapshot{now, days, account, {}, std::move(workers), {}, tokenSource};
    snapshot.states = readStates(zones, account, api);
    if (snapshot.states->size() < zones.size())
        problems.push_back(QStringLiteral("protection and settings of %1 zone(s) unreadable")
                               .arg(zones.size() - snapshot.states->size()));
    // Needs the request counts from readTraffic, so it comes after that. Zones with equal counts,
    // the unmeasured ones among them, keep the order of the zone list.
    std::stable_sort(zones.begin(), zones.end(), [](const Zone& a, const Zone& b) { return a.requests > b.requests; });
    // Without an account `pages` stays absent, which differs from an empty list: the projects were
    // not asked for.
    if (account)
        snapshot.pages = readPages(*account, problems, api);
    snapshot.zones = std::move(zones);
    snapshot.problems = std::move(problems);
    return snapshot;
}

} // namespace tavrin::Cloudflare
