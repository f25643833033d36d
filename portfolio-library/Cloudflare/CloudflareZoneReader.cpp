/*
 * Builds one ZoneState from a series of API requests, made one after the other. Each reader gets
 * the same state, fills its own fields and catches FetchError itself, so a refused request costs
 * only what that reader would have set and the next one still runs. Rules, Bot Fight Mode and DNS
 * leave a problem line when they fail; settings and registration stay silent. The overload without
 * an Api checks the zone id and finds the token first, and is the one place here that throws on
 * its own account.
 */
#include "portfolio-library/Cloudflare/CloudflareZoneReader.h"

#include "portfolio-library/Cloudflare/CloudflareAnswer.h"
#include "portfolio-library/Cloudflare/CloudflareFetchError.h"
#include "portfolio-library/Cloudflare/CloudflarePath.h"
#include "portfolio-library/Cloudflare/CloudflareToken.h"

#include <QProcessEnvironment>

namespace tavrin::Cloudflare {

namespace {

// With 100 records asked for per page, at most 2,000 records of a zone are read.
constexpr int dnsPageLimit = 20;

QJsonObject zoneReplyResult(const QJsonObject& reply)
{
    return answer::object(reply.value(QStringLiteral("result")));
}

void readRules(ZoneState& state, const QString& zone, const Api& api)
{
    try {
        // The request comes before both assignments, so when it throws neither field has been
        // touched.
        const QJsonObject ruleset = zoneReplyResult(api.get(entrypointPath(zone)));
        state.customRules = qint64(answer::objects(ruleset.value(QStringLiteral("rules"))).size());
        state.scannerRule = holdsScannerRule(ruleset);
    } catch (const FetchError& error) {
        // A 404 is taken as a zone without custom rules: zero rules and no scanner rule are stored
        // as known facts, with no problem line. Any other failure leaves both fields unset and is
        // reported.
        if (error.kind() == FetchError::Kind::Http && error.status() == 404) {
            state.scannerRule = false;
            state.customRules = 0;
            return;
        }
        state.problems.push_back(QStringLiteral("protection rules: ") + error.description());
    }
}

void readBotFight(ZoneState& state, const QString& zone, const Api& api)
{
    try {
        state.botFight = answer::boolean(
            zoneReplyResult(api.get(apiPath({QStringLiteral("zones"), zone, QStringLiteral("bot_management")})))
                .value(QStringLiteral("fight_mode")));
    } catch (const FetchError& error) {
        state.problems.push_back(QStringLiteral("Bot Fight Mode: ") + error.description());
    }
}

// Absent means the request failed. A reply without "value" still gives a result, holding an
// undefined JSON value, so callers must check the type of what they get.
std::optional<QJsonValue> settingValue(const QString& zone, const QString& key, const Api& api)
{
    try {
        return zoneReplyResult(api.get(apiPath({QStringLiteral("zones"), zone, QStringLiteral("settings"), key})))
            .value(QStringLiteral("value"));
    } catch (const FetchError&) {
        return std::nullopt;
    }
}

void readSettings(ZoneState& state, const QString& zone, const Api& api)
{
    if (const auto level = settingValue(zone, QStringLiteral("security_level"), api))
        state.securityLevel = answer::text(*level);
    std::map<QString, QString> settings;
    // A setting that fails to load or is not text gets no entry, so a missing key means unknown
    // and not switched off.
    for (const QString& key :
         {QStringLiteral("ssl"), QStringLiteral("always_use_https"), QStringLiteral("min_tls_version")})
        if (const auto value = settingValue(zone, key, api))
            if (const auto text = answer::text(*value))
                settings[key] = *text;
    if (const auto header = settingValue(zone, QStringLiteral("security_header"), api)) {
        const QJsonValue hsts = answer::object(*header).value(QStringLiteral("strict_transport_security"));
        // Without the inner object nothing is known and "hsts" gets no entry. With it, only
        // "enabled": true gives "on"; false, or no readable "enabled", gives "off".
        if (hsts.isObject())
            settings[QStringLiteral("hsts")] = answer::boolean(hsts.toObject().value(QStringLiteral("enabled"))) == true
                ? QStringLiteral("on")
                : QStringLiteral("off");
    }
    state.settings = settings;
}

std::optional<QDateTime> expiry(const QJsonValue& value)
{
    const auto text = answer::text(value);
    if (!text)
        return std::nullopt;
    for (const Qt::DateFormat format : {Qt::ISODateWithMs, Qt::ISODate}) {
        // Both forms need a time and a zone designator; a bare date is not an instant here.
        if (!text->contains(QLatin1Char('T')))
            return std::nullopt;
        const QDateTime date = QDateTime::fromString(*text, format);
        // An offset is folded into UTC: "2027-03-01T02:00:00+02:00" becomes midnight UTC of that
        // day.
        if (date.isValid())
            return date.toUTC();
    }
    return std::nullopt;
}

// Looks the domain up by its name under the account, not by the zone id. A failed request leaves
// the registration absent without a problem line.
void readRegistration(ZoneState& state, const QString& name, const Api& api, const QString& account)
{
    try {
        const QJsonObject domain = zoneReplyResult(api.get(apiPath(
            {QStringLiteral("accounts"), account, QStringLiteral("registrar"), QStringLiteral("domains"), name})));
        const auto registrar = answer::text(domain.value(QStringLiteral("current_registrar")));
        // A domain held at another registrar, or one whose registrar is not given, is left without
        // a registration; upper and lower case make no difference.
        if (!registrar || registrar->toLower() != QLatin1String("cloudflare"))
            return;
        state.registration = Registration{answer::boolean(domain.value(QStringLiteral("auto_renew"))).value_or(false),
                                          expiry(domain.value(QStringLiteral("expires_at")))};
    } catch (const FetchError&) {
    }
}

std::optional<Record> record(const QJsonObject& entry)
{
    static const QStringList types{QStringLiteral("A"), QStringLiteral("AAAA"), QStringLiteral("CNAME")};
    const auto name = answer::text(entry.value(QStringLiteral("name")));
    const auto type = answer::text(entry.value(QStringLiteral("type")));
    const auto content = answer::text(entry.value(QStringLiteral("content")));
    // Other record types, such as MX or TXT, are passed over, and so is an entry lacking one of
    // its three texts.
    if (!name || !type || !content || !types.contains(*type))
        return std::nullopt;
    return Record{*name, *type, *content, answer::boolean(entry.value(QStringLiteral("proxied"))).value_or(false)};
}

// A failed page leaves no records at all: a part of them would look like the whole.
void readRecords(ZoneState& state, const QString& zone, const QString& name, const Api& api)
{
    // Records gather here first and reach the state only after the last page, so that a failure on
    // page 3 does not leave pages 1 and 2 behind.
    std::vector<Record> collected;
    int page = 1;
    qint64 pages = 1;
    try {
        for (;; ++page) {
            const QJsonObject reply = api.get(apiPath({QStringLiteral("zones"), zone, QStringLiteral("dns_records")})
                                              + QStringLiteral("?per_page=100&page=%1").arg(page));
            // Read anew from each reply. Without a total the count falls back to 1, which ends the
            // loop after the current page.
            pages = answer::integer(
                        answer::object(reply.value(QStringLiteral("result_info"))).value(QStringLiteral("total_pages")))
                        .value_or(1);
            for (const QJsonObject& entry : answer::listed(reply, QStringLiteral("record list")))
                if (auto found = record(entry))
                    collected.push_back(std::move(*found));
            if (page >= dnsPageLimit || page >= pages)
                break;
        }
    } catch (const FetchError& error) {
        state.problems.push_back(QStringLiteral("DNS: ") + error.description());
        return;
    }
    const QString www = QStringLiteral("www.") + name;
    std::vector<Record> proxied;
    for (const Record& entry : collected) {
        if (entry.name == name || entry.name == www)
            state.records.push_back(entry);
        if (entry.proxied)
            proxied.push_back(entry);
    }
    // The break leaves `page` at the last page read. With 3 pages it ends at 3 and the proxied
    // list is complete; with 25 it stops at 20, and the list stays unset because it would be
    // partial. The site's own records found so far are kept either way.
    if (page >= pages)
        state.proxied = std::move(proxied);
}

} // namespace

QString entrypointPath(const QString& zone)
{
    return apiPath({QStringLiteral("zones"), zone, QStringLiteral("rulesets"), QStringLiteral("phases"),
                    QStringLiteral("http_request_firewall_custom"), QStringLiteral("entrypoint")});
}

bool holdsScannerRule(const QJsonObject& ruleset)
{
    for (const QJsonObject& rule : answer::objects(ruleset.value(QStringLiteral("rules"))))
        if (answer::text(rule.value(QStringLiteral("expression"))).value_or(QString()).contains(QLatin1String("/.env")))
            return true;
    return false;
}

ZoneState zoneState(const QString& zone, const QString& name, const Api& api, const std::optional<QString>& account)
{
    ZoneState state;
    readRules(state, zone, api);
    readBotFight(state, zone, api);
    readSettings(state, zone, api);
    if (account)
        readRegistration(state, name, api, *account);
    readRecords(state, zone, name, api);
    return state;
}

ZoneState zoneState(const QString& zone, const QString& name)
{
    // The id is checked before the token is looked for, since it goes into request paths and the
    // search may have to wait for Wrangler.
    if (!validZone(zone))
        throw FetchError::api(QStringLiteral("no zone id"));
    const auto found = token(QProcessEnvironment::systemEnvironment());
    if (!found)
        throw FetchError::noToken();
    return zoneState(zone, name, Api(found->token), std::nullopt);
}

} // namespace tavrin::Cloudflare
