/*
 * Answers HTTP requests from an in-memory account that tests fill beforehand and inspect
 * afterwards. The stub server hands a request to answer, which checks the token and the base path,
 * lets an injected reply take over, and otherwise sends the path to graphql or rest; rest passes
 * zone and account paths on to their own handlers. Those handlers edit the stored zones in place,
 * so a later read shows an accepted change, and they report the outcome through change, which logs
 * it as accepted or refused. One mutex is held for the whole of answer and by the methods that set
 * up or copy out the state, so the private helpers run with it already locked.
 */
#include "tests/support/FakeCloudflare.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>

namespace tavrin::test {

namespace {

// Cut off before routing, so routes, injected prefixes and logged changes all start after it, as
// in "/zones/...".
const QString basePath = QStringLiteral("/client/v4");

StubReply json(int status, const QJsonObject& object)
{
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact), {{"Content-Type", "application/json"}}, 0};
}

StubReply ok(const QJsonValue& result, const QJsonObject& extra = {})
{
    // The extra members go in first, so success and result win if extra holds the same keys.
    QJsonObject envelope = extra;
    envelope.insert(QStringLiteral("success"), true);
    envelope.insert(QStringLiteral("result"), result);
    return json(200, envelope);
}

StubReply error(int status, const QString& message)
{
    // The HTTP status doubles as the error code inside the body.
    return json(status,
                {{QStringLiteral("success"), false},
                 {QStringLiteral("errors"),
                  QJsonArray{QJsonObject{{QStringLiteral("code"), status}, {QStringLiteral("message"), message}}}}});
}

int pageOf(const QString& query)
{
    // A missing or non-numeric page parses as 0 and is raised to 1, as are negative numbers.
    return qMax(1, QUrlQuery(query).queryItemValue(QStringLiteral("page")).toInt());
}

QJsonArray slice(const QJsonArray& all, int page, int size)
{
    QJsonArray part;
    // Pages count from 1. With 25 items and size 10, page 3 covers indexes 20 to 24, and page 4
    // starts at 30, past the end, and gives an empty array.
    for (int i = (page - 1) * size; i < all.size() && i < page * size; ++i)
        part.append(all.at(i));
    return part;
}

bool wellFormedRule(const QJsonValue& rule)
{
    const QJsonObject object = rule.toObject();
    // toObject turns a non-object into an empty object, so the checks below are harmless for any
    // JSON value. Members beyond these four are allowed.
    return rule.isObject() && object.value(QStringLiteral("action")).isString()
        && object.value(QStringLiteral("expression")).isString()
        && object.value(QStringLiteral("description")).isString() && object.value(QStringLiteral("enabled")).isBool();
}

QJsonObject countOf(qint64 n)
{
    return {{QStringLiteral("count"), n}};
}

} // namespace

FakeCloudflare::FakeCloudflare(const QString& token, const QString& account) : m_token(token), m_account(account)
{
    // The handler keeps a pointer to this object and uses its mutex and data. m_server is declared
    // last in the class, so it is built after those members and destroyed before them.
    m_server.handle([this](const StubRequest& request) { return answer(request); });
}

QString FakeCloudflare::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()) + basePath;
}

void FakeCloudflare::addZone(const FakeCloudflareZone& zone)
{
    const std::lock_guard lock(m_mutex);
    m_zones.push_back(zone);
}

void FakeCloudflare::setTotalZones(qint64 total)
{
    const std::lock_guard lock(m_mutex);
    // Changes the reported count alone: with 3 zones added and a total of 80, the listing still
    // returns 3 but claims 80.
    m_totalZones = total;
}

void FakeCloudflare::addWorkerRow(const QString& script, qint64 requests, qint64 errors)
{
    const std::lock_guard lock(m_mutex);
    // Shaped like a row of the GraphQL answer, since graphql returns these rows as they are.
    m_workerRows.append(
        QJsonObject{{QStringLiteral("sum"),
                     QJsonObject{{QStringLiteral("requests"), requests}, {QStringLiteral("errors"), errors}}},
                    {QStringLiteral("dimensions"), QJsonObject{{QStringLiteral("scriptName"), script}}}});
}

void FakeCloudflare::addPagesProject(const QString& name, const QStringList& domains)
{
    const std::lock_guard lock(m_mutex);
    m_pages.append(
        QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("domains"), QJsonArray::fromStringList(domains)}});
}

void FakeCloudflare::fail(const QString& prefix, int status, int times)
{
    answerWith(prefix,
               error(status, status == 429 ? QStringLiteral("Rate limited") : QStringLiteral("Injected failure")),
               times);
}

void FakeCloudflare::answerWith(const QString& prefix, const StubReply& reply, int times)
{
    const std::lock_guard lock(m_mutex);
    // Entries are tried in the order they were added, so an earlier one with a matching prefix
    // hides a later one until its count is used up.
    m_injected.push_back({prefix, reply, times});
}

void FakeCloudflare::setLatency(int ms)
{
    const std::lock_guard lock(m_mutex);
    m_latency = ms;
}

void FakeCloudflare::observe(std::function<void()> observer)
{
    const std::lock_guard lock(m_mutex);
    // The observer runs while answer holds m_mutex, so it must not call methods that lock it, such
    // as zone, changes or addZone: the mutex is not recursive and the thread would block on
    // itself.
    m_observer = std::move(observer);
}

FakeCloudflareZone FakeCloudflare::zone(const QString& id) const
{
    const std::lock_guard lock(m_mutex);
    for (const FakeCloudflareZone& zone : m_zones)
        if (zone.id == id)
            return zone;
    // An unknown id yields a default zone, recognisable by its empty id, not an error.
    return {};
}

std::vector<FakeCloudflareChange> FakeCloudflare::changes() const
{
    const std::lock_guard lock(m_mutex);
    return m_changes;
}

QStringList FakeCloudflare::refused() const
{
    const std::lock_guard lock(m_mutex);
    return m_refused;
}

// The caller must hold m_mutex and drop the pointer before releasing it: addZone may reallocate
// the vector and leave the pointer dangling.
FakeCloudflareZone* FakeCloudflare::zoneById(const QString& id)
{
    for (FakeCloudflareZone& zone : m_zones)
        if (zone.id == id)
            return &zone;
    return nullptr;
}

std::optional<StubReply> FakeCloudflare::injectedReply(const QString& path)
{
    for (Injected& injected : m_injected) {
        // A count of 0 marks a spent entry, which stays in the list but no longer matches.
        if (injected.times == 0 || !path.startsWith(injected.prefix))
            continue;
        // Positive counts run down while negative ones stay put and so never run out. With times
        // 2, two matching requests take the count to 1 and 0, and the third goes on to later
        // entries or the normal route.
        if (injected.times > 0)
            --injected.times;
        return injected.reply;
    }
    return std::nullopt;
}

StubReply FakeCloudflare::answer(const StubRequest& request)
{
    const QString full = QString::fromUtf8(request.path);
    const std::lock_guard lock(m_mutex);
    if (m_observer)
        m_observer();
    // The steps sit in a lambda called on the spot so that each early return still reaches the
    // latency line below. The token check precedes injection, so a request with a wrong token gets
    // 403 without using up an injected reply.
    StubReply reply = [&] {
        if (request.headers.value("authorization") != "Bearer " + m_token.toUtf8())
            return error(403, QStringLiteral("Invalid access token"));
        if (!full.startsWith(basePath))
            return error(404, QStringLiteral("No route for that URI"));
        const QString path = full.mid(basePath.size());
        if (auto injected = injectedReply(path))
            return *std::move(injected);
        // An empty body becomes JSON null, which lets a handler tell it from a sent one. Text that
        // is not a JSON object becomes an empty object and then fails the handlers' form checks.
        const QJsonValue body = request.body.isEmpty() ? QJsonValue() : QJsonDocument::fromJson(request.body).object();
        if (path == QLatin1String("/graphql")) {
            if (request.method != "POST")
                return error(405, QStringLiteral("GraphQL takes POST"));
            return graphql(body.toObject().value(QStringLiteral("query")).toString());
        }
        return rest(request.method, path, body);
    }();
    // Overwrites any delay the reply carried, so injected replies get the configured latency as
    // well.
    reply.delayMs = m_latency;
    return reply;
}

// Logs and answers but does not touch the zones: callers apply the edit themselves. An accepted
// change echoes the sent body, so an id given to a new rule is seen by reading the ruleset again.
StubReply FakeCloudflare::change(const QByteArray& method, const QString& path, const QJsonValue& body, bool wellFormed,
                                 const QString& why)
{
    if (!wellFormed) {
        m_refused << QString::fromUtf8(method) + QLatin1Char(' ') + path + QStringLiteral(": ") + why;
        return error(400, QStringLiteral("Malformed request: ") + why);
    }
    m_changes.push_back({method, path, body});
    return ok(body);
}

StubReply FakeCloudflare::rest(const QByteArray& method, const QString& path, const QJsonValue& body)
{
    const qsizetype queryAt = path.indexOf(QLatin1Char('?'));
    const QString route = queryAt < 0 ? path : path.left(queryAt);
    const QString query = queryAt < 0 ? QString() : path.mid(queryAt + 1);
    // "/zones/abc/settings/ssl?x=1" gives zones, abc, settings, ssl. Below, value() returns an
    // empty string past the end of the list, where an index would be out of range.
    const QStringList parts = route.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.value(0) == QLatin1String("zones") && parts.size() == 1 && method == "GET") {
        QJsonArray listed;
        // The listing stops at 50 zones and ignores the query, while the total still counts them
        // all: 60 zones give 50 entries and a total_count of 60.
        for (std::size_t i = 0; i < m_zones.size() && i < 50; ++i)
            listed.append(QJsonObject{{QStringLiteral("id"), m_zones[i].id},
                                      {QStringLiteral("name"), m_zones[i].name},
                                      {QStringLiteral("plan"), QJsonObject{{QStringLiteral("name"), m_zones[i].plan}}},
                                      {QStringLiteral("account"), QJsonObject{{QStringLiteral("id"), m_account}}}});
        const QJsonObject info{{QStringLiteral("total_count"), m_totalZones.value_or(qint64(m_zones.size()))}};
        return ok(listed, QJsonObject{{QStringLiteral("result_info"), info}});
    }
    if (parts.value(0) == QLatin1String("zones") && parts.size() >= 2) {
        FakeCloudflareZone* zone = zoneById(parts[1]);
        if (!zone)
            return error(404, QStringLiteral("Could not route to this zone"));
        return zoneRequest(method, *zone, parts.mid(2), query, body);
    }
    if (parts.value(0) == QLatin1String("accounts") && parts.value(1) == m_account)
        return accountRequest(method, parts.mid(2), query, body);
    return error(404, QStringLiteral("No route for that URI"));
}

StubReply FakeCloudflare::zoneRequest(const QByteArray& method, FakeCloudflareZone& zone, const QStringList& rest,
                                      const QString& query, const QJsonValue& body)
{
    // Rebuilt from the parts for the change log, so logged paths carry no query string.
    const QString path = QStringLiteral("/zones/") + zone.id
        + (rest.isEmpty() ? QString() : QLatin1Char('/') + rest.join(QLatin1Char('/')));
    const QString joined = rest.join(QLatin1Char('/'));
    if (rest.isEmpty() && method == "GET")
        return ok(QJsonObject{{QStringLiteral("id"), zone.id},
                              {QStringLiteral("name"), zone.name},
                              {QStringLiteral("account"), QJsonObject{{QStringLiteral("id"), m_account}}}});
    if (joined == QLatin1String("rulesets/phases/http_request_firewall_custom/entrypoint")) {
        if (method == "GET")
            return zone.ruleset ? ok(*zone.ruleset) : error(404, QStringLiteral("Could not find entrypoint ruleset"));
        if (method == "PUT") {
            const QJsonArray rules = body.toObject().value(QStringLiteral("rules")).toArray();
            // all_of is true for an empty list, so emptiness is tested separately and an empty
            // rule list is refused.
            const bool formed = !rules.isEmpty() && std::all_of(rules.begin(), rules.end(), wellFormedRule);
            QJsonArray stored;
            for (const QJsonValue& rule : rules) {
                QJsonObject object = rule.toObject();
                // Overwrites an id the client sent. Replacing a list therefore renumbers it: two
                // rules stored as rule1 and rule2 come back as rule3 and rule4 after a second PUT,
                // and the old ids stop matching.
                object.insert(QStringLiteral("id"), QStringLiteral("rule%1").arg(m_nextRule++));
                stored.append(object);
            }
            if (formed)
                zone.ruleset = QJsonObject{{QStringLiteral("id"), QString(QStringLiteral("rs-") + zone.id)},
                                           {QStringLiteral("rules"), stored}};
            return change(method, path, body, formed, QStringLiteral("rules must be a list of whole rules"));
        }
    }
    // Needs an existing ruleset and its exact id, "rs-" plus the zone id when a PUT here created
    // it; anything else falls through to the 404 at the end.
    if (rest.value(0) == QLatin1String("rulesets") && zone.ruleset
        && rest.value(1) == zone.ruleset->value(QStringLiteral("id")).toString()
        && rest.value(2) == QLatin1String("rules")) {
        // This is a copy, so an edited array has to be inserted back into the ruleset to take
        // effect.
        QJsonArray rules = zone.ruleset->value(QStringLiteral("rules")).toArray();
        if (rest.size() == 3 && method == "POST") {
            const bool formed = wellFormedRule(body);
            if (formed) {
                QJsonObject rule = body.toObject();
                rule.insert(QStringLiteral("id"), QStringLiteral("rule%1").arg(m_nextRule++));
                rules.append(rule);
                zone.ruleset->insert(QStringLiteral("rules"), rules);
            }
            return change(method, path, body, formed,
                          QStringLiteral("a rule needs action, expression, description and enabled"));
        }
        if (rest.size() == 4 && method == "DELETE") {
            for (qsizetype i = 0; i < rules.size(); ++i) {
                if (rules.at(i).toObject().value(QStringLiteral("id")).toString() == rest[3]) {
                    rules.removeAt(i);
                    zone.ruleset->insert(QStringLiteral("rules"), rules);
                    return change(method, path, body, body.isNull() || body.isUndefined(),
                                  QStringLiteral("DELETE takes no body"));
                }
            }
            return error(404, QStringLiteral("Rule not found"));
        }
    }
    if (joined == QLatin1String("bot_management")) {
        if (method == "GET")
            return ok(zone.botManagement);
        if (method == "PUT") {
            // Only fight_mode is checked, but the body replaces the whole object, so members it
            // leaves out vanish from later reads.
            const bool formed = body.toObject().value(QStringLiteral("fight_mode")).isBool();
            if (formed)
                zone.botManagement = body.toObject();
            return change(method, path, body, formed, QStringLiteral("fight_mode must be a Boolean"));
        }
    }
    if (rest.value(0) == QLatin1String("settings") && rest.size() == 2) {
        const QString& key = rest[1];
        // Kept apart from the settings map because its value is a nested object rather than text.
        // While hsts is unset, the answer is 404.
        if (key == QLatin1String("security_header") && method == "GET") {
            if (!zone.hsts)
                return error(404, QStringLiteral("Setting not found"));
            return ok(QJsonObject{{QStringLiteral("id"), key},
                                  {QStringLiteral("value"),
                                   QJsonObject{{QStringLiteral("strict_transport_security"),
                                                QJsonObject{{QStringLiteral("enabled"), *zone.hsts}}}}}});
        }
        // A PATCH can change a setting the zone already has but cannot add one.
        const auto setting = zone.settings.find(key);
        if (setting == zone.settings.end())
            return error(404, QStringLiteral("Setting not found"));
        if (method == "GET")
            return ok(QJsonObject{{QStringLiteral("id"), key}, {QStringLiteral("value"), setting->second}});
        if (method == "PATCH") {
            const QJsonObject object = body.toObject();
            const bool formed = object.size() == 1 && object.value(QStringLiteral("value")).isString();
            if (formed)
                setting->second = object.value(QStringLiteral("value")).toString();
            return change(method, path, body, formed, QStringLiteral("the body must be {\"value\": text}"));
        }
    }
    if (joined == QLatin1String("dns_records") && method == "GET") {
        const int size = qMax(1, QUrlQuery(query).queryItemValue(QStringLiteral("per_page")).toInt());
        // Rounds up: 45 records at 20 per page give (45 + 19) / 20 = 3 pages. No records give 0,
        // raised to 1. A request without per_page gets a page size of 1.
        const qint64 pages = qMax<qint64>(1, (zone.dns.size() + size - 1) / size);
        const QJsonObject info{{QStringLiteral("total_pages"), pages}};
        return ok(slice(zone.dns, pageOf(query), size), QJsonObject{{QStringLiteral("result_info"), info}});
    }
    return error(404, QStringLiteral("No route for that URI"));
}

StubReply FakeCloudflare::accountRequest(const QByteArray& method, const QStringList& parts, const QString& query,
                                         const QJsonValue& body)
{
    if (parts.size() == 2 && parts[0] == QLatin1String("pages") && parts[1] == QLatin1String("projects")
        && method == "GET")
        return ok(slice(m_pages, pageOf(query), 10));
    if (parts.size() == 3 && parts[0] == QLatin1String("registrar") && parts[1] == QLatin1String("domains")) {
        FakeCloudflareZone* owner = nullptr;
        // A zone without a registrar record is passed over even if its name matches. The loop runs
        // to the end, so among matching zones of the same name the last one is used.
        for (FakeCloudflareZone& zone : m_zones)
            if (zone.name == parts[2] && zone.registrar)
                owner = &zone;
        if (!owner)
            return error(404, QStringLiteral("Domain not found"));
        if (method == "GET")
            return ok(*owner->registrar);
        if (method == "PUT") {
            const QJsonObject object = body.toObject();
            const bool formed = object.size() == 1 && object.value(QStringLiteral("auto_renew")).isBool();
            // Updates this one member and leaves the rest of the registrar record as it was.
            if (formed)
                owner->registrar->insert(QStringLiteral("auto_renew"), object.value(QStringLiteral("auto_renew")));
            return change(method,
                          QStringLiteral("/accounts/") + m_account + QStringLiteral("/registrar/domains/") + parts[2],
                          body, formed, QStringLiteral("the body must be {\"auto_renew\": Boolean}"));
        }
    }
    return error(404, QStringLiteral("No route for that URI"));
}

StubReply FakeCloudflare::graphql(const QString& query)
{
    // The query is recognised by its text, not parsed, so the client's spelling and spacing must
    // fit these patterns exactly.
    static const QRegularExpression zoneTag(QStringLiteral("zoneTag: \"([^\"]*)\""));
    QJsonObject viewer;
    if (query.contains(QLatin1String("workersInvocationsAdaptive"))) {
        viewer.insert(QStringLiteral("accounts"),
                      QJsonArray{QJsonObject{{QStringLiteral("workersInvocationsAdaptive"), m_workerRows}}});
    } else if (query.contains(QLatin1String("clientRequestPath"))) {
        // An unknown zone gives an empty zones array, while a known one without error groups gives
        // one entry with an empty list.
        FakeCloudflareZone* zone = zoneById(zoneTag.match(query).captured(1));
        viewer.insert(QStringLiteral("zones"),
                      zone ? QJsonArray{QJsonObject{{QStringLiteral("httpRequestsAdaptiveGroups"), zone->errorGroups}}}
                           : QJsonArray());
    } else {
        static const QRegularExpression block(
            QStringLiteral("(z\\d+): zones\\(filter: \\{zoneTag: \"([^\"]*)\"\\}\\)"));
        // One query can ask for many zones under aliases. z0: zones(filter: {zoneTag: "abc"})
        // captures z0 and abc, and the figures of zone abc are returned under the key z0.
        for (auto match = block.globalMatch(query); match.hasNext();) {
            const auto found = match.next();
            FakeCloudflareZone* zone = zoneById(found.captured(2));
            // Leaves the alias out of the answer altogether, so the client sees no entry rather
            // than zero counts.
            if (!zone || !zone->traffic)
                continue;
            viewer.insert(found.captured(1),
                          QJsonArray{QJsonObject{{QStringLiteral("total"), QJsonArray{countOf(zone->requests)}},
                                                 {QStringLiteral("errs"), QJsonArray{countOf(zone->serverErrors)}},
                                                 {QStringLiteral("sec"), zone->security}}});
        }
    }
    // GraphQL answers put their content under data, without the success and result members of the
    // REST replies.
    return json(200, {{QStringLiteral("data"), QJsonObject{{QStringLiteral("viewer"), viewer}}}});
}

} // namespace tavrin::test
