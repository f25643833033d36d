#include "portfolio-library/Cloudflare/CloudflareFindings.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>

namespace tavrin::Cloudflare {

namespace {

// A share counts from this on; fewer requests than `minimumRequests` say too little.
constexpr double errorShareLimit = 0.05;
constexpr qint64 minimumRequests = 100;
constexpr qint64 quietRequests = 49;

template <typename T>
std::vector<T> byErrorRate(std::vector<T> items)
{
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.errorRate() > b.errorRate(); });
    return items;
}

QString word(const std::map<QString, QString>& table, const QString& key)
{
    const auto found = table.find(key);
    return found == table.end() ? key : found->second;
}

} // namespace

std::vector<Finding> findings(const Snapshot& snapshot)
{
    const QString days = QString::number(snapshot.days);
    std::vector<Finding> result;
    for (const Zone& zone : byErrorRate(snapshot.zones)) {
        if (zone.requests < minimumRequests || zone.errorRate() < errorShareLimit)
            continue;
        result.push_back(
            {Finding::Kind::ServerErrors, zone.id, zone.name,
             zone.name + QStringLiteral(": ") + percent(zone.errorRate()) + QStringLiteral(" server errors"),
             count(zone.serverErrors) + QStringLiteral(" of ") + count(zone.requests) + QStringLiteral(" requests in ")
                 + days + QStringLiteral(" days ended in a server error (5xx) — visitors saw an error page.")});
    }
    for (const Worker& worker : byErrorRate(snapshot.workers)) {
        if (worker.requests < minimumRequests || worker.errorRate() < errorShareLimit)
            continue;
        result.push_back({Finding::Kind::WorkerErrors, worker.name, worker.name,
                          QStringLiteral("Worker ") + worker.name + QStringLiteral(": ") + percent(worker.errorRate())
                              + QStringLiteral(" errors"),
                          count(worker.errors) + QStringLiteral(" of ") + count(worker.requests)
                              + QStringLiteral(" calls in ") + days
                              + QStringLiteral(" days failed (exception, time or memory limit).")});
    }
    std::vector<Zone> byName = snapshot.zones;
    std::stable_sort(byName.begin(), byName.end(), [](const Zone& a, const Zone& b) { return a.name < b.name; });
    for (const Zone& zone : byName) {
        // A zone whose traffic could not be read is not known to be quiet.
        if (zone.measured == false || zone.requests > quietRequests)
            continue;
        result.push_back({Finding::Kind::Quiet, zone.id, zone.name, zone.name + QStringLiteral(": hardly any traffic"),
                          QString::number(zone.requests) + QStringLiteral(" requests in ") + days
                              + QStringLiteral(" days. Do you still need the domain? It costs money every year.")});
    }
    return result;
}

QString percent(double share)
{
    const double p = share * 100.0;
    if (p > 0 && p < 0.1)
        return QStringLiteral("under 0.1%");
    if (p < 10)
        return QString::asprintf("%.1f%%", p);
    return QString::number(qint64(std::round(p))) + QLatin1Char('%');
}

QString count(qint64 n)
{
    if (n >= 1'000'000)
        return QString::asprintf("%.1fM", double(n) / 1'000'000.0);
    if (n >= 100'000)
        return QString::number(n / 1000) + QLatin1Char('K');
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

QString describe(const Action& action)
{
    static const std::map<QString, QString> actions{
        {QStringLiteral("block"), QStringLiteral("blocked")},
        {QStringLiteral("managed_challenge"), QStringLiteral("checked for a human")},
        {QStringLiteral("js_challenge"), QStringLiteral("checked for a human")},
        {QStringLiteral("challenge"), QStringLiteral("checked for a human")},
        {QStringLiteral("skip"), QStringLiteral("let through (exception)")},
        {QStringLiteral("log"), QStringLiteral("only logged")},
    };
    static const std::map<QString, QString> sources{
        {QStringLiteral("firewallCustom"), QStringLiteral("your own rule")},
        {QStringLiteral("firewallManaged"), QStringLiteral("Cloudflare managed rules")},
        {QStringLiteral("botFight"), QStringLiteral("Bot Fight Mode")},
        {QStringLiteral("bic"), QStringLiteral("browser check")},
        {QStringLiteral("ratelimit"), QStringLiteral("rate limit")},
        {QStringLiteral("unknown"), QStringLiteral("not stated")},
    };
    return word(actions, action.action) + QStringLiteral(" · ") + word(sources, action.source);
}

} // namespace tavrin::Cloudflare
