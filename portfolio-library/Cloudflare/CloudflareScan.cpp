#include "portfolio-library/Cloudflare/CloudflareScan.h"

#include "portfolio-library/Cloudflare/CloudflareAnswer.h"
#include "portfolio-library/Cloudflare/CloudflareFetchError.h"
#include "portfolio-library/Cloudflare/CloudflarePath.h"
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

constexpr int pagesPerRequest = 10;
constexpr int pagesRequestLimit = 20;
// Zones read side by side; each reader waits on its own requests.
constexpr std::size_t zoneReadersAtOnce = 50;

struct Period {
    QString start;
    QString end;
};

QString graphqlText(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

qint64 firstCount(const QJsonValue& selection)
{
    const auto rows = answer::objects(selection);
    return rows.empty() ? 0 : answer::integer(rows.front().value(QStringLiteral("count"))).value_or(0);
}

std::vector<Action> actions(const QJsonValue& rows)
{
    std::vector<Action> list;
    for (const QJsonObject& row : answer::objects(rows)) {
        const QJsonObject dimensions = answer::object(row.value(QStringLiteral("dimensions")));
        const auto action = answer::text(dimensions.value(QStringLiteral("securityAction")));
        const auto count = answer::integer(row.value(QStringLiteral("count")));
        if (!action || !count || *action == QLatin1String("unknown"))
            continue;
        list.push_back({*action,
                        answer::text(dimensions.value(QStringLiteral("securitySource"))).value_or(QStringLiteral("?")),
                        *count});
    }
    return list;
}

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
        const QJsonObject viewer = answer::object(
            api.graphql(trafficQuery(zones, period)).value(QStringLiteral("viewer")));
        for (std::size_t i = 0; i < zones.size(); ++i) {
            const auto entries = answer::objects(viewer.value(QStringLiteral("z%1").arg(i)));
            Zone& zone = zones[i];
            zone.measured = !entries.empty();
            if (entries.empty())
                continue;
            const QJsonObject& entry = entries.front();
            zone.requests = firstCount(entry.value(QStringLiteral("total")));
            zone.serverErrors = firstCount(entry.value(QStringLiteral("errs")));
            zone.security = actions(entry.value(QStringLiteral("sec")));
        }
    } catch (const FetchError& error) {
        for (Zone& zone : zones)
            zone.measured = false;
        problems.push_back(QStringLiteral("zone traffic: ") + error.description());
    }
}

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
    std::vector<Worker> workers;
    try {
        const QJsonObject viewer = answer::object(api.graphql(query).value(QStringLiteral("viewer")));
        const auto accounts = answer::objects(viewer.value(QStringLiteral("accounts")));
        const auto rows = accounts.empty()
            ? std::vector<QJsonObject>()
            : answer::objects(accounts.front().value(QStringLiteral("workersInvocationsAdaptive")));
        for (const QJsonObject& row : rows) {
            const auto name = answer::text(
                answer::object(row.value(QStringLiteral("dimensions"))).value(QStringLiteral("scriptName")));
            if (!name)
                continue;
            const QJsonObject sum = answer::object(row.value(QStringLiteral("sum")));
            auto found = std::find_if(workers.begin(), workers.end(), [&](const Worker& w) { return w.name == *name; });
            if (found == workers.end())
                found = workers.insert(workers.end(), Worker{*name, 0, 0});
            found->requests += answer::integer(sum.value(QStringLiteral("requests"))).value_or(0);
            found->errors += answer::integer(sum.value(QStringLiteral("errors"))).value_or(0);
        }
    } catch (const FetchError& error) {
        problems.push_back(QStringLiteral("Worker calls: ") + error.description());
        return {};
    }
    std::stable_sort(workers.begin(), workers.end(),
                     [](const Worker& a, const Worker& b) { return a.requests > b.requests; });
    return workers;
}

std::map<QString, ZoneState> readStates(const std::vector<Zone>& zones, const std::optional<QString>& account,
                                        const Api& api)
{
    std::vector<std::function<ZoneState()>> readers;
    readers.reserve(zones.size());
    for (const Zone& zone : zones)
        readers.push_back([&zone, &api, &account] { return zoneState(zone.id, zone.name, api, account); });
    std::vector<ZoneState> states = concurrently(std::move(readers), zoneReadersAtOnce);
    std::map<QString, ZoneState> byZone;
    for (std::size_t i = 0; i < zones.size(); ++i)
        byZone[zones[i].id] = std::move(states[i]);
    return byZone;
}

std::vector<PagesProject> readPages(const QString& account, std::vector<QString>& problems, const Api& api)
{
    std::vector<PagesProject> projects;
    for (int page = 1; page <= pagesRequestLimit; ++page) {
        std::vector<QJsonObject> listed;
        try {
            listed = answer::listed(
                api.get(apiPath({QStringLiteral("accounts"), account, QStringLiteral("pages"), QStringLiteral("projects")})
                        + QStringLiteral("?per_page=%1&page=%2").arg(pagesPerRequest).arg(page)),
                QStringLiteral("project list"));
        } catch (const FetchError& error) {
            // What was read stays, but the list must not pass for the whole account.
            problems.push_back(QStringLiteral("Pages projects: read only %1 before an error: ").arg(projects.size())
                               + error.description());
            break;
        }
        for (const QJsonObject& project : listed) {
            const auto name = answer::text(project.value(QStringLiteral("name")));
            if (!name)
                continue;
            PagesProject read{*name, {}};
            for (const QJsonValue& domain : project.value(QStringLiteral("domains")).toArray())
                if (domain.isString() && !domain.toString().endsWith(QLatin1String(pagesSuffix)))
                    read.domains.push_back(domain.toString());
            projects.push_back(std::move(read));
        }
        if (listed.size() < std::size_t(pagesPerRequest))
            break;
        if (page == pagesRequestLimit)
            problems.push_back(QStringLiteral("Pages projects: read only the first %1; the list goes on")
                                   .arg(projects.size()));
    }
    return projects;
}

// The zones of the listing; one whose id is not of Cloudflare's shape is left out and counted.
std::vector<Zone> listedZones(const std::vector<QJsonObject>& raw, std::vector<QString>& problems)
{
    std::vector<Zone> zones;
    std::size_t misshapen = 0;
    for (const QJsonObject& entry : raw) {
        const auto id = answer::text(entry.value(QStringLiteral("id")));
        const auto name = answer::text(entry.value(QStringLiteral("name")));
        if (!id || !name)
            continue;
        if (!validZone(*id)) {
            ++misshapen;
            continue;
        }
        QString plan = answer::text(answer::object(entry.value(QStringLiteral("plan"))).value(QStringLiteral("name")))
                           .value_or(QStringLiteral("?"));
        zones.push_back({*id, *name, plan.remove(QStringLiteral(" Website")), 0, 0, {}, std::nullopt});
    }
    if (misshapen > 0)
        problems.push_back(QStringLiteral("left out %1 zone(s) whose id is not a Cloudflare id").arg(misshapen));
    return zones;
}

// The account of the listing's first zone; one whose id is not of Cloudflare's shape reads none.
std::optional<QString> accountOf(const QJsonObject& firstZone, std::vector<QString>& problems)
{
    const auto account =
        answer::text(answer::object(firstZone.value(QStringLiteral("account"))).value(QStringLiteral("id")));
    if (account && !validAccount(*account)) {
        problems.push_back(QStringLiteral("the account id is not a Cloudflare id: Workers, Pages and registrations "
                                          "not read"));
        return std::nullopt;
    }
    return account;
}

} // namespace

Snapshot scan(qint64 days, const QDateTime& now)
{
    const auto found = token(QProcessEnvironment::systemEnvironment());
    if (!found)
        throw FetchError::noToken();
    return scan(days, now, Api(found->token), found->source);
}

Snapshot scan(qint64 days, const QDateTime& now, const Api& api, const QString& tokenSource)
{
    const QJsonObject listing = api.get(QStringLiteral("/zones?per_page=50"));
    const auto raw = answer::listed(listing, QStringLiteral("zone list"));
    std::vector<QString> problems;
    const auto total = answer::integer(
        answer::object(listing.value(QStringLiteral("result_info"))).value(QStringLiteral("total_count")));
    if (total && *total > qint64(raw.size()))
        problems.push_back(QStringLiteral("read only the first %1 of %2 zones").arg(raw.size()).arg(*total));
    std::vector<Zone> zones = listedZones(raw, problems);
    const std::optional<QString> account = raw.empty() ? std::nullopt : accountOf(raw.front(), problems);
    const Period period{dates::toIso8601(now.addSecs(-days * 86'400)), dates::toIso8601(now)};
    if (!zones.empty())
        readTraffic(zones, problems, period, api);
    std::vector<Worker> workers;
    if (account)
        workers = readWorkers(*account, problems, period, api);
    Snapshot snapshot{now, days, account, {}, std::move(workers), {}, tokenSource};
    snapshot.states = readStates(zones, account, api);
    if (snapshot.states->size() < zones.size())
        problems.push_back(QStringLiteral("protection and settings of %1 zone(s) unreadable")
                               .arg(zones.size() - snapshot.states->size()));
    std::stable_sort(zones.begin(), zones.end(), [](const Zone& a, const Zone& b) { return a.requests > b.requests; });
    if (account)
        snapshot.pages = readPages(*account, problems, api);
    snapshot.zones = std::move(zones);
    snapshot.problems = std::move(problems);
    return snapshot;
}

} // namespace tavrin::Cloudflare
