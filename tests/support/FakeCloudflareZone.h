#pragma once

// One zone of the fake Cloudflare account, as the fake holds it and changes it.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <map>
#include <optional>

namespace tavrin::test {

struct FakeCloudflareZone {
    QString id; // 32 hexadecimal digits
    QString name;
    QString plan = QStringLiteral("Free Website");
    qint64 requests = 0;
    qint64 serverErrors = 0;
    QJsonArray security; // rows of the "sec" selection
    bool traffic = true; // false: the traffic answer leaves the zone out
    std::optional<QJsonObject> ruleset; // the custom rules' entry point; absent answers 404
    QJsonObject botManagement{{QStringLiteral("fight_mode"), false}, {QStringLiteral("enable_js"), true}};
    std::map<QString, QString> settings{{QStringLiteral("ssl"), QStringLiteral("full")},
                                        {QStringLiteral("always_use_https"), QStringLiteral("on")},
                                        {QStringLiteral("min_tls_version"), QStringLiteral("1.2")},
                                        {QStringLiteral("security_level"), QStringLiteral("medium")}};
    std::optional<bool> hsts;
    QJsonArray dns; // DNS record objects
    std::optional<QJsonObject> registrar; // the registrar's domain record
    QJsonArray errorGroups; // groups of the error-path query
};

} // namespace tavrin::test
