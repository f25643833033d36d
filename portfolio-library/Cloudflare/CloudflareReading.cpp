/*
 * Turns the parsed JSON of Cloudflare's answers into the records a snapshot is made of, keeping no
 * state between calls. listedZones and listedAccount both read the zone list; takeTraffic then
 * fills counts into the zones that listedZones made, matching them by position, so the vector must
 * keep its order from the building of the query until then. listedWorkers and listedProjects stand
 * alone. Failures come in three grades: a missing list throws, a zone or account id that is left
 * out adds a problem line, and lesser gaps turn into 0, "?" or a row skipped without a word.
 */
#include "portfolio-library/Cloudflare/CloudflareReading.h"

#include "portfolio-library/Cloudflare/CloudflareAnswer.h"
#include "portfolio-library/Cloudflare/CloudflareScan.h"
#include "portfolio-library/Cloudflare/CloudflareToken.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace tavrin::Cloudflare {

namespace {

// The traffic blocks ask for one ungrouped row, so the first row holds the whole count. No row, or
// a count that is not an integer, reads as 0.
qint64 firstCount(const QJsonValue& selection)
{
    const auto rows = answer::objects(selection);
    return rows.empty() ? 0 : answer::integer(rows.front().value(QStringLiteral("count"))).value_or(0);
}

// A row needs both an action and a count to be kept, and "unknown" actions are dropped, so these
// never reach Zone::blocked or Zone::challenged. A missing source does not cost the row: it is
// kept with "?", because its count still belongs in those sums.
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

// Zone entries that do not read, named in a problem: by the zone's name where it has one, else
// by the entry's place in the list.
constexpr qsizetype unreadNamed = 5;
constexpr qsizetype longestZoneName = 253; // the longest a domain name can be

// An entry that is not an object converts to an empty one and so falls through to its place. With
// a name but no id, the name is used, cut to the longest length so that outside text cannot swell
// the problem line.
QString unreadEntry(const QJsonValue& entry, qsizetype place)
{
    const auto name = answer::text(entry.toObject().value(QStringLiteral("name")));
    if (name && !name->isEmpty())
        return name->left(longestZoneName);
    return QStringLiteral("entry %1").arg(place);
}

// Absent when nothing was left out, so the caller adds no line. With seven unread entries the
// first five are named, followed by "and 2 more"; the count at the start of the line is still 7.
std::optional<QString> unreadProblem(const QStringList& unread)
{
    if (unread.isEmpty())
        return std::nullopt;
    QString named = unread.mid(0, unreadNamed).join(QStringLiteral(", "));
    if (unread.size() > unreadNamed)
        named += QStringLiteral(" and %1 more").arg(unread.size() - unreadNamed);
    // The last two texts go in through one arg call on purpose: `named` is outside text, and a
    // "%1" inside a zone name would be taken for a placeholder by a further arg call.
    return QStringLiteral("left out %1 zone %2 without a text id and name: %3")
        .arg(unread.size())
        .arg(unread.size() == 1 ? QStringLiteral("entry") : QStringLiteral("entries"), named);
}

} // namespace

std::vector<Zone> listedZones(const QJsonObject& listing, std::vector<QString>& problems)
{
    answer::listed(listing, QStringLiteral("zone list")); // throws when the answer holds no list
    const auto total = answer::integer(
        answer::object(listing.value(QStringLiteral("result_info"))).value(QStringLiteral("total_count")));
    // The raw array keeps entries that are not objects, so `place` below counts through the list
    // as it was received.
    const QJsonArray entries = listing.value(QStringLiteral("result")).toArray();
    // With a total of 73 and 50 entries, the line says the first 50 of 73 were read. Without a
    // readable total nothing is reported.
    if (total && *total > qint64(entries.size()))
        problems.push_back(QStringLiteral("read only the first %1 of %2 zones").arg(entries.size()).arg(*total));
    std::vector<Zone> zones;
    std::size_t misshapen = 0;
    QStringList unread;
    for (qsizetype place = 1; place <= entries.size(); ++place) {
        const QJsonValue value = entries.at(place - 1);
        const QJsonObject entry = value.toObject();
        const auto id = answer::text(entry.value(QStringLiteral("id")));
        const auto name = answer::text(entry.value(QStringLiteral("name")));
        if (!id || !name) {
            unread << unreadEntry(value, place);
            continue;
        }
        // The id is later put into the GraphQL query and handed to the zone readers, so one that
        // fails the check must not get past here. These entries are only counted, not named.
        if (!validZone(*id)) {
            ++misshapen;
            continue;
        }
        // "Free Website" is shortened to "Free"; an entry without a plan name gets "?". The counts
        // start at 0 and `measured` stays absent until the traffic step sets it.
        QString plan = answer::text(answer::object(entry.value(QStringLiteral("plan"))).value(QStringLiteral("name")))
                           .value_or(QStringLiteral("?"));
        zones.push_back({*id, *name, plan.remove(QStringLiteral(" Website")), 0, 0, {}, std::nullopt});
    }
    if (const std::optional<QString> problem = unreadProblem(unread))
        problems.push_back(*problem);
    if (misshapen > 0)
        problems.push_back(QStringLiteral("left out %1 zone(s) whose id is not a Cloudflare id").arg(misshapen));
    return zones;
}

// Looks at the first entry alone, even when listedZones left that entry out. An empty list or a
// missing account id gives no account and no problem line; a misshapen id gives a line as well.
// Without an account the scan skips Workers and Pages.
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

// Block z2 belongs to zones[2], the numbering trafficQuery uses; had the zones been sorted in
// between, counts would land on the wrong zones. A zone without a block keeps the counts it had
// and is marked unmeasured, which tells it apart from one measured with 0 requests.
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
        // Several rows may carry the same script: two rows of 30 and 12 requests become one Worker
        // with 42. The iterator from insert replaces the old one, since inserting may move the
        // vector's storage.
        auto found = std::find_if(workers.begin(), workers.end(), [&](const Worker& w) { return w.name == *name; });
        if (found == workers.end())
            found = workers.insert(workers.end(), Worker{*name, 0, 0});
        found->requests += answer::integer(sum.value(QStringLiteral("requests"))).value_or(0);
        found->errors += answer::integer(sum.value(QStringLiteral("errors"))).value_or(0);
    }
    // Stable, so scripts with equal requests keep the order of their first rows.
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
        // The suffix test keeps custom domains alone. A project that has none stays in the list
        // with empty `domains`.
        for (const QJsonValue& domain : project.value(QStringLiteral("domains")).toArray())
            if (domain.isString() && !domain.toString().endsWith(QLatin1String(pagesSuffix)))
                read.domains.push_back(domain.toString());
        projects.push_back(std::move(read));
    }
    return projects;
}

} // namespace tavrin::Cloudflare
