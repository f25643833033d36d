/*
 * Judges a snapshot and words the result. findings() picks the zones, Workers and domains that
 * stand out and writes their texts with the help of percent() and count(); contract() adds what to
 * do about each kind. The two explain() overloads work on the error paths of one zone instead: the
 * shorter finds the dominant status, the longer rewords that sentence when the zone's records
 * point to Cloudflare hosting. Nothing is kept between calls apart from constant lookup tables.
 */
#include "portfolio-library/Cloudflare/CloudflareFindings.h"

#include "portfolio-library/Cloudflare/CloudflareScan.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>

namespace tavrin::Cloudflare {

namespace {

// A share counts from this on; fewer requests than `minimumRequests` say too little.
constexpr double errorShareLimit = 0.05;
constexpr qint64 minimumRequests = 100;

template <typename T>
std::vector<T> byErrorRate(std::vector<T> items)
{
    // Sorts its own copy, so the snapshot keeps its order; items with equal rates stay in the
    // order they came in.
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.errorRate() > b.errorRate(); });
    return items;
}

QString word(const std::map<QString, QString>& table, const QString& key)
{
    // A key that is not in the table is shown as it is, so an action or source without a wording
    // here still appears.
    const auto found = table.find(key);
    return found == table.end() ? key : found->second;
}

// The explanation stands under a server-error finding: a 404 among the paths is no part of it.
bool isServerError(qint64 status)
{
    return status >= 500 && status <= 599;
}

} // namespace

std::vector<Finding> findings(const Snapshot& snapshot)
{
    const QString days = QString::number(snapshot.days);
    std::vector<Finding> result;
    for (const Zone& zone : byErrorRate(snapshot.zones)) {
        // Both limits are inclusive: 100 requests at a rate of exactly 0.05 are reported, while 99
        // requests are passed over even if all of them failed.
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
    // A zone with exactly quietRequests requests still counts as quiet. Zones reported for errors
    // above are not left out here; the kind in the id keeps the two findings apart.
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

// Tiny shares get words because one decimal could print them as 0.0%: 0.0004 gives p = 0.04 and
// "under 0.1%". A share of 0 fails the p > 0 test and prints "0.0%". From 10 on, p is rounded to a
// whole number, so 0.128 becomes "13%".
QString percent(double share)
{
    const double p = share * 100.0;
    if (p > 0 && p < 0.1)
        return QStringLiteral("under 0.1%");
    if (p < 10)
        return QString::asprintf("%.1f%%", p);
    return QString::number(qint64(std::round(p))) + QLatin1Char('%');
}

// Millions are rounded to one decimal, thousands are cut off by the integer division: 1,340,000
// gives "1.3M" and 123,999 gives "123K". Below 100,000 the digits are written out, with a fixed
// locale so that the commas do not depend on the system's settings.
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

// The 5% in the doneWhen texts repeats errorShareLimit by hand, so the two have to change
// together. The days argument appears only in the sentence about the numbers; the 7 days in
// doneWhen are fixed.
FindingContract contract(const Finding& finding, qint64 days)
{
    const QString numbers = QStringLiteral("Cloudflare’s numbers for the last %1 days.").arg(days);
    switch (finding.kind) {
    case Finding::Kind::ServerErrors:
        return {QStringLiteral("Real visitors hit these paths. Scanners probing for files count too; the paths below "
                               "show which it is."),
                numbers + QStringLiteral(" Tavrin hasn’t looked at the server or the code."),
                QStringLiteral("Hand it to the project: a session there can read the failing paths and what’s behind "
                               "them."),
                QStringLiteral("Under 5% server errors over the next 7 days.")};
    case Finding::Kind::WorkerErrors:
        return {QStringLiteral("Something depends on this Worker. A Worker nobody calls on purpose can simply go."),
                numbers + QStringLiteral(" Tavrin hasn’t read the Worker’s logs."),
                QStringLiteral("Open the Worker’s logs in Cloudflare and look at one failed call."),
                QStringLiteral("Under 5% errors over the next 7 days.")};
    case Finding::Kind::Quiet:
        break;
    }
    return {QStringLiteral("You pay for the domain and don’t need it. Mail on the domain or a link you still hand out "
                           "doesn’t show up in these numbers."),
            numbers + QStringLiteral(" Website traffic only, not mail."),
            QStringLiteral("Check whether mail runs on it, then let the registration run out."),
            QStringLiteral("The domain is gone, or it has real traffic again.")};
}

std::optional<QString> explain(const std::vector<ErrorPath>& paths)
{
    // Say 502 drew 70 requests, 500 drew 30 and 404 drew 400: the 404s are skipped, total is 100,
    // and 502 leads with a share of 0.7.
    qint64 total = 0;
    std::map<qint64, qint64> byStatus;
    for (const ErrorPath& path : paths) {
        if (!isServerError(path.status))
            continue;
        total += path.count;
        byStatus[path.status] += path.count;
    }
    if (total < 1)
        return std::nullopt;
    // A total of at least 1 means byStatus has an entry, so the iterator can be dereferenced.
    const auto dominant = std::max_element(byStatus.begin(), byStatus.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
    // Two statuses tied for the lead hold at most half each, so a tie ends here and it does not
    // matter which one max_element picks.
    if (double(dominant->second) / double(total) < 0.6)
        return QStringLiteral("Mixed errors — the paths below show where.");
    const qint64 status = dominant->first;
    // Counts listed paths, not requests, to tell a few broken pages from a fault across the site:
    // five or more entries with the dominant status count as widespread below.
    const auto n = std::count_if(paths.begin(), paths.end(),
                                 [status](const ErrorPath& p) { return p.status == status; });
    static const std::vector<qint64> unanswered{502, 504, 520, 521, 522, 523, 524, 530};
    if (std::find(unanswered.begin(), unanswered.end(), status) != unanswered.end())
        return QStringLiteral("Almost all %1: the server behind Cloudflare does not answer").arg(status)
            + (n > 4
                   ? QStringLiteral(" — on every page, so not a bug in the code. Is the machine, the container or the "
                                    "tunnel still running?")
                   : QStringLiteral("."));
    if (status == 500)
        return QStringLiteral("Almost all 500: the application itself throws an error")
            + (n > 4 ? QStringLiteral(" — on many pages, probably at startup or in a shared part.")
                     : QStringLiteral(" — on these paths."));
    if (status == 503)
        return QStringLiteral("Almost all 503: the service is overloaded or under maintenance.");
    // Reached by a status such as 501 that has no sentence of its own.
    return QStringLiteral("Almost all %1.").arg(status);
}

std::optional<QString> explain(const std::vector<ErrorPath>& paths, const std::vector<Record>& servedBy)
{
    const auto text = explain(paths);
    if (!text)
        return text;
    // An empty record list gives false, so the general sentence stands.
    const bool onCloudflare = std::any_of(servedBy.begin(), servedBy.end(), [](const Record& record) {
        return record.content.endsWith(QLatin1String(pagesSuffix))
            || record.content.endsWith(QLatin1String(workersSuffix));
    });
    // The test searches for words written by the other overload, so rewording them there would
    // quietly switch this branch off.
    if (!onCloudflare || !text->contains(QLatin1String("the server behind Cloudflare does not answer")))
        return text;
    // Keeps the text before the first colon: "Almost all 522" stays, and the general explanation
    // after it is replaced.
    return text->left(text->indexOf(QLatin1Char(':')))
        + QStringLiteral(
               ": this is served by Cloudflare Pages or a Worker — there it means a function or a fetch behind "
               "it took too long. Check the project: functions, external calls, time limits.");
}

} // namespace tavrin::Cloudflare
