/*
 * Asks Cloudflare's GraphQL interface which request paths of a zone drew the most server errors.
 * The shorter overload checks the zone id, finds a token and hands over to the longer one, which
 * builds the query and turns the answer into ErrorPath values. Entries keep the order of the
 * answer, which the query sorts by count.
 */
#include "portfolio-library/Cloudflare/CloudflareErrorPaths.h"

#include "portfolio-library/Cloudflare/CloudflareAnswer.h"
#include "portfolio-library/Cloudflare/CloudflareFetchError.h"
#include "portfolio-library/Cloudflare/CloudflareToken.h"

#include "common/Dates.h"

#include <QProcessEnvironment>

namespace tavrin::Cloudflare {

std::vector<ErrorPath> errorPaths(const QString& zone, qint64 days, const QDateTime& now)
{
    if (!validZone(zone))
        throw FetchError::api(QStringLiteral("no zone id"));
    const auto found = token(QProcessEnvironment::systemEnvironment());
    if (!found)
        throw FetchError::noToken();
    return errorPaths(zone, days, now, Api(found->token));
}

std::vector<ErrorPath> errorPaths(const QString& zone, qint64 days, const QDateTime& now, const Api& api)
{
    // One arg() call fills all three places, so a percent sign in one value is not taken for the
    // next placeholder. The zone goes in as it is and must already have been checked. With 7 days
    // the window starts 604,800 seconds before now.
    const QString query =
        QStringLiteral("{ viewer { zones(filter: {zoneTag: \"%1\"}) {\n"
                       "  httpRequestsAdaptiveGroups(limit: 10, orderBy: [count_DESC], filter: {datetime_geq: \"%2\", "
                       "datetime_leq: \"%3\", requestSource: \"eyeball\", edgeResponseStatus_geq: 500}) {\n"
                       "    count dimensions { clientRequestPath edgeResponseStatus } } } } }")
            .arg(zone, dates::toIso8601(now.addSecs(-days * 86'400)), dates::toIso8601(now));
    const QJsonObject viewer = answer::object(api.graphql(query).value(QStringLiteral("viewer")));
    const auto zones = answer::objects(viewer.value(QStringLiteral("zones")));
    if (zones.empty())
        return {};
    std::vector<ErrorPath> paths;
    for (const QJsonObject& group :
         answer::objects(zones.front().value(QStringLiteral("httpRequestsAdaptiveGroups")))) {
        const QJsonObject dimensions = answer::object(group.value(QStringLiteral("dimensions")));
        const auto path = answer::text(dimensions.value(QStringLiteral("clientRequestPath")));
        const auto count = answer::integer(group.value(QStringLiteral("count")));
        // A missing path or count drops the entry, while a missing status becomes 0, which
        // explain() does not count as a server error.
        if (!path || !count)
            continue;
        paths.push_back(
            {*path, answer::integer(dimensions.value(QStringLiteral("edgeResponseStatus"))).value_or(0), *count});
    }
    return paths;
}

} // namespace tavrin::Cloudflare
