#include "portfolio-library/Cloudflare/CloudflareReading.h"

#include "portfolio-library/Cloudflare/CloudflareAnswer.h"
#include "portfolio-library/Cloudflare/CloudflareScan.h"
#include "portfolio-library/Cloudflare/CloudflareToken.h"

#include <algorithm>

namespace tavrin::Cloudflare {

namespace {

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

} // namespace

std::vector<Zone> listedZones(const QJsonObject& listing, std::vector<QString>& problems)
{
    const auto raw = answer::listed(listing, QStringLiteral("zone list"));
    const auto total = answer::integer(
        answer::object(listing.value(QStringLiteral("result_info"))).value(QStringLiteral("total_count")));
    if (total && *total > qint64(raw.size()))
        problems.push_back(QStringLiteral("read only the first %1 of %2 zones").arg(raw.size()).arg(*total));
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

std::optional<QString> listedAccount(const QJsonObject& listing, std::vector<QString>& problems)
{
    const auto raw = answer::listed(listing, QStringLiteral("zone list"));
    if (raw.empty())
        return std::nullopt;
    const auto account = answer::text(
        answer::object(raw.front().value(QStringLiteral("account"))).value(QStringLiteral("id")));
    if (account && !validAccount(*account)) {
        problems.push_back(
            QStringLiteral("the account id is not a Cloudflare id: Workers, Pages and registrations not read"));
        return std::nullopt;
    }
    return account;
}

void takeTraffic(const QJsonObject& data, std::vector<Zone>& zones)
{
    const QJsonObject viewer = answer::object(data.value(QStringLiteral("viewer")));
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
}

std::vector<Worker> listedWorkers(const QJsonObject& data)
{
    const QJsonObject viewer = answer::object(data.value(QStringLiteral("viewer")));
    const auto accounts = answer::objects(viewer.value(QStringLiteral("accounts")));
    const auto rows = accounts.empty()
        ? std::vector<QJsonObject>()
        : answer::objects(accounts.front().value(QStringLiteral("workersInvocationsAdaptive")));
    std::vector<Worker> workers;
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
    std::stable_sort(workers.begin(), workers.end(),
                     [](const Worker& a, const Worker& b) { return a.requests > b.requests; });
    return workers;
}

std::vector<PagesProject> listedProjects(const QJsonObject& reply)
{
    std::vector<PagesProject> projects;
    for (const QJsonObject& project : answer::listed(reply, QStringLiteral("project list"))) {
        const auto name = answer::text(project.value(QStringLiteral("name")));
        if (!name)
            continue;
        PagesProject read{*name, {}};
        for (const QJsonValue& domain : project.value(QStringLiteral("domains")).toArray())
            if (domain.isString() && !domain.toString().endsWith(QLatin1String(pagesSuffix)))
                read.domains.push_back(domain.toString());
        projects.push_back(std::move(read));
    }
    return projects;
}

} // namespace tavrin::Cloudflare
