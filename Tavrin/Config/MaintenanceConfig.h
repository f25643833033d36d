#pragma once

// Settings and memory of the periodic maintenance service, kept inside the application
// configuration as "maintenance". Decoding is strict: a missing required key makes the
// whole record undecodable, and the configuration then falls back to the default record.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct MaintenanceConfig {
    bool enabled = true;
    bool weeklyDigest = true;
    bool monthlyPortfolio = true;
    bool quarterlyBusiness = true;
    qint64 budgetPerRun = 10;
    std::optional<QDateTime> lastDailyRun;
    std::optional<QDateTime> lastWeeklyRun;
    std::optional<QDateTime> lastMonthlyRun;
    std::optional<QDateTime> lastQuarterlyRun;
    std::optional<QString> weeklyDigestText;
    std::optional<QDateTime> weeklyDigestAt;
    std::optional<QString> resonanceFingerprint;
    std::optional<QDateTime> resonanceComputedAt;
    QMap<QString, qint64> starBaseline;
    qint64 newThisWeek = 0;
    std::optional<QString> portfolioSummary;
    QStringList quarterlyAlerts;

    static MaintenanceConfig defaultConfig() { return {}; }

    // Dates as seconds since 2001-01-01; throws json::DecodeError.
    static MaintenanceConfig fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const MaintenanceConfig&) const = default;
};

} // namespace tavrin
