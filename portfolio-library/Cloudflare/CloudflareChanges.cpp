/*
 * Changes a zone at Cloudflare: the scanner rule, Bot Fight Mode, domain renewal and three plain
 * settings. act() and setSetting() are the ways in; both check the zone id and obtain a token that
 * may make changes before the first request goes out. Most changes read the current state first,
 * to leave other rules and values alone or to report what was there before. Refusals and failures
 * are thrown as FetchError, while the returned text is the sentence for the user.
 */
#include "portfolio-library/Cloudflare/CloudflareChanges.h"

#include "portfolio-library/Cloudflare/CloudflareAnswer.h"
#include "portfolio-library/Cloudflare/CloudflareApi.h"
#include "portfolio-library/Cloudflare/CloudflareFetchError.h"
#include "portfolio-library/Cloudflare/CloudflarePath.h"
#include "portfolio-library/Cloudflare/CloudflareToken.h"
#include "portfolio-library/Cloudflare/CloudflareZoneReader.h"

#include <QJsonArray>
#include <QProcessEnvironment>
#include <QStringList>

namespace tavrin::Cloudflare {

namespace {

// A missing “result”, or one that is no object, becomes an empty object. Callers notice it only by
// the absent members, which is why they check for ids before building a path.
QJsonObject changeReplyResult(const QJsonObject& reply)
{
    return answer::object(reply.value(QStringLiteral("result")));
}

// The kind is tested as well, since only an HTTP refusal carries a meaningful status.
bool isHttp404(const FetchError& error)
{
    return error.kind() == FetchError::Kind::Http && error.status() == 404;
}

// Only the token from the environment may change anything; asked before any request.
Api changingApi()
{
    const auto found = token(QProcessEnvironment::systemEnvironment());
    // A token from another source is refused just like a missing one, with the same message.
    if (!found || found->source != QLatin1String("verwahrix"))
        throw FetchError::api(
            QStringLiteral("Changes need the token from Verwahrix (profile wibbelt), not the Wrangler login."));
    return Api(found->token);
}

// The id becomes part of request paths, so it is checked before any path is built.
void requireZone(const QString& zone)
{
    if (!validZone(zone))
        throw FetchError::api(QStringLiteral("no zone id"));
}

// The description is the mark by which isOwnScannerRule() finds the rule again. It is written as
// UTF-8 here but compared as Latin-1 there, so the text has to stay plain ASCII.
QJsonObject scannerRule()
{
    return {{QStringLiteral("action"), QStringLiteral("block")},
            {QStringLiteral("expression"), scannerExpression()},
            {QStringLiteral("description"), QString::fromUtf8(scannerDescription)},
            {QStringLiteral("enabled"), true}};
}

// Ends in one of three ways: the entry point is created with the rule, the rule is found in place,
// or it is added to the existing ones. A second call therefore adds no duplicate.
QString scannerOn(const QString& zone, const Api& api)
{
    const QString done = QStringLiteral(
        "Scanner rule set: /.env, /.git/, WordPress paths and the like are blocked at the edge.");
    QJsonObject ruleset;
    try {
        ruleset = changeReplyResult(api.get(entrypointPath(zone)));
    } catch (const FetchError& error) {
        // Only a 404 means that there are no rules yet. After a time-out or another refusal the
        // PUT below could overwrite rules that merely could not be read.
        if (!isHttp404(error))
            throw;
        // No custom rules yet: the entry point is created holding this one rule.
        api.send("PUT", entrypointPath(zone), QJsonObject{{QStringLiteral("rules"), QJsonArray{scannerRule()}}});
        return done;
    }
    if (holdsScannerRule(ruleset))
        return QStringLiteral("The scanner rule is already in place.");
    const auto id = answer::text(ruleset.value(QStringLiteral("id")));
    if (!id)
        throw FetchError::api(QStringLiteral("ruleset without id"));
    // Added to the existing rules; a PUT here would replace the zone's other rules.
    api.send("POST", apiPath({QStringLiteral("zones"), zone, QStringLiteral("rulesets"), *id, QStringLiteral("rules")}),
             scannerRule());
    return done;
}

// Removes at most one rule, the first whose description is recognised; rules written by the user
// stay, even if they block the same paths.
QString scannerOff(const QString& zone, const Api& api)
{
    const QJsonObject ruleset = changeReplyResult(api.get(entrypointPath(zone)));
    const auto id = answer::text(ruleset.value(QStringLiteral("id")));
    std::optional<QString> rule;
    for (const QJsonObject& candidate : answer::objects(ruleset.value(QStringLiteral("rules")))) {
        if (isOwnScannerRule(answer::text(candidate.value(QStringLiteral("description"))).value_or(QString()))) {
            rule = answer::text(candidate.value(QStringLiteral("id")));
            break;
        }
    }
    // Both ids are needed for the path. If either is missing, the call reports that nothing
    // changed instead of throwing.
    if (!id || !rule)
        return QStringLiteral("No scanner rule set by Tavrin found — nothing changed.");
    api.send("DELETE",
             apiPath({QStringLiteral("zones"), zone, QStringLiteral("rulesets"), *id, QStringLiteral("rules"), *rule}));
    return QStringLiteral("Tavrin’s scanner rule removed.");
}

// The PUT sends the listed values back as they were read, next to the new fight_mode. If the zone
// has enable_js true and fight_mode false, turning it on sends enable_js true and fight_mode true.
// A failed read throws before anything is written.
QString botFight(const QString& zone, bool on, const Api& api)
{
    static const QStringList carried{QStringLiteral("enable_js"),
                                     QStringLiteral("ai_bots_protection"),
                                     QStringLiteral("ai_training"),
                                     QStringLiteral("ai_search"),
                                     QStringLiteral("ai_user"),
                                     QStringLiteral("content_bots_protection"),
                                     QStringLiteral("crawler_protection"),
                                     QStringLiteral("is_robots_txt_managed")};
    const QString path = apiPath({QStringLiteral("zones"), zone, QStringLiteral("bot_management")});
    const QJsonObject current = changeReplyResult(api.get(path));
    QJsonObject body;
    // Only keys present in the answer are copied, so no value is made up for an option the zone
    // does not report.
    for (const QString& key : carried)
        if (current.contains(key))
            body.insert(key, current.value(key));
    body.insert(QStringLiteral("fight_mode"), on);
    api.send("PUT", path, body);
    return on ? QStringLiteral("Bot Fight Mode turned on.") : QStringLiteral("Bot Fight Mode turned off.");
}

// The registrar is addressed by account and domain name, not by zone id, so both are looked up
// from the zone first. The account id is validated because it goes into the path.
QString renewal(const QString& zone, bool on, const Api& api)
{
    const QJsonObject details = changeReplyResult(api.get(apiPath({QStringLiteral("zones"), zone})));
    const auto name = answer::text(details.value(QStringLiteral("name")));
    const auto account = answer::text(
        answer::object(details.value(QStringLiteral("account"))).value(QStringLiteral("id")));
    if (!name || !account || !validAccount(*account))
        throw FetchError::api(QStringLiteral("zone unreadable"));
    api.send(
        "PUT",
        apiPath({QStringLiteral("accounts"), *account, QStringLiteral("registrar"), QStringLiteral("domains"), *name}),
        QJsonObject{{QStringLiteral("auto_renew"), on}});
    return *name
        + (on ? QStringLiteral(" renews automatically again.") : QStringLiteral(" will no longer be renewed."));
}

} // namespace

// The complete list of what setSetting() may write; a key or value not named here is refused. The
// “setting:” actions offered by the advisor have to appear in it, as ssl=strict,
// always_use_https=on and min_tls_version=1.2 do.
const std::map<QString, std::set<QString>>& settable()
{
    static const std::map<QString, std::set<QString>> values{
        {QStringLiteral("ssl"),
         {QStringLiteral("off"), QStringLiteral("flexible"), QStringLiteral("full"), QStringLiteral("strict")}},
        {QStringLiteral("always_use_https"), {QStringLiteral("on"), QStringLiteral("off")}},
        {QStringLiteral("min_tls_version"),
         {QStringLiteral("1.0"), QStringLiteral("1.1"), QStringLiteral("1.2"), QStringLiteral("1.3")}},
    };
    return values;
}

// Compares the whole text. A rule whose description was edited at Cloudflare no longer counts as
// Tavrin's own, and scannerOff() leaves it in place.
bool isOwnScannerRule(const QString& description)
{
    // Rules set before the description was put into English carry it in German.
    return description == QLatin1String(scannerDescription)
        || description == QLatin1String("Brummholt: Scanner-Pfade blocken");
}

// Used for the user's sentence only. An unknown key is shown as it is.
QString label(const QString& setting)
{
    if (setting == QLatin1String("ssl"))
        return QStringLiteral("SSL mode");
    if (setting == QLatin1String("always_use_https"))
        return QStringLiteral("Always Use HTTPS");
    if (setting == QLatin1String("min_tls_version"))
        return QStringLiteral("Minimum TLS");
    return setting;
}

const QString& scannerExpression()
{
    // Built once, on first use: fourteen “contains” terms joined by “or”. A match anywhere in the
    // path counts, so “/.env” also catches “/app/.env.local”, while the closing slash keeps
    // “/.git/” from catching “/.github/”. The paths are put between quotes without escaping, so an
    // entry must hold no quote or backslash.
    static const QString expression = [] {
        QStringList terms;
        for (const char* path : {"/.env", "/.git/", "/.svn/", "/.hg/", "/.aws/", "/.ssh/", "/wp-admin", "/wp-login.php",
                                 "/wp-content/", "/wp-includes/", "/xmlrpc.php", "phpinfo", ".DS_Store", "/.htpasswd"})
            terms << QStringLiteral("(http.request.uri.path contains \"%1\")").arg(QString::fromUtf8(path));
        return terms.join(QStringLiteral(" or "));
    }();
    return expression;
}

QString act(Act what, const QString& zone)
{
    requireZone(zone);
    const Api api = changingApi();
    switch (what) {
    case Act::ScannerOn:
        return scannerOn(zone, api);
    case Act::ScannerOff:
        return scannerOff(zone, api);
    case Act::BotOn:
    case Act::BotOff:
        return botFight(zone, what == Act::BotOn, api);
    case Act::RenewOff:
    case Act::RenewOn:
        break;
    }
    // RenewOff and RenewOn arrive here. A new Act needs its own case above, or it would be carried
    // out as RenewOff.
    return renewal(zone, what == Act::RenewOn, api);
}

// Checks run from cheap to costly: zone id, allowed value, token, then the requests. `before` is
// returned so that the caller can offer an undo; it is absent when the old value could not be read
// or was no text.
SettingChange setSetting(const QString& zone, const QString& key, const QString& value)
{
    requireZone(zone);
    const auto allowed = settable().find(key);
    if (allowed == settable().end() || !allowed->second.contains(value))
        throw FetchError::api(QStringLiteral("Tavrin may not set ") + key + QLatin1Char('=') + value);
    const Api api = changingApi();
    const QString path = apiPath({QStringLiteral("zones"), zone, QStringLiteral("settings"), key});
    std::optional<QString> before;
    try {
        before = answer::text(changeReplyResult(api.get(path)).value(QStringLiteral("value")));
    } catch (const FetchError&) {
        // Unknown before: the change still goes ahead, and cannot be undone to a known value.
    }
    // An absent `before` equals no value, so an unknown state leads on to the change. If the value
    // is already right, nothing is written.
    if (before == value)
        return {QStringLiteral("Already set to “") + value + QStringLiteral("”."), before};
    api.send("PATCH", path, QJsonObject{{QStringLiteral("value"), value}});
    // From “flexible” to “strict” this reads: Changed: SSL mode from “flexible” to “strict”. An
    // unknown old value shows as “?”.
    return {QStringLiteral("Changed: ") + label(key) + QStringLiteral(" from “") + before.value_or(QStringLiteral("?"))
                + QStringLiteral("” to “") + value + QStringLiteral("”."),
            before};
}

} // namespace tavrin::Cloudflare
