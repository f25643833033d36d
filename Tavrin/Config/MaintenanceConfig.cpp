/*
 * Converts the maintenance record to and from JSON, all or nothing. fromJson() throws at the first
 * key that does not decode, and WibbeltConfig catches that, notes it as dropped and uses its
 * default maintenance record instead. toJson() writes the same keys, with dates in the same
 * seconds-based form, so a record survives saving and loading.
 */
#include "Tavrin/Config/MaintenanceConfig.h"

#include "common/Json.h"
#include "common/JsonMaps.h"

namespace tavrin {

// The initial values in the struct do not stand in for missing required keys. A further key read
// with required() would make each record stored without it undecodable, and its run dates and star
// counts would be lost with it; read such a key with optional() or give it a fallback.
MaintenanceConfig MaintenanceConfig::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    MaintenanceConfig c;
    c.enabled = r.required<bool>(QStringLiteral("enabled"));
    c.weeklyDigest = r.required<bool>(QStringLiteral("weeklyDigest"));
    c.monthlyPortfolio = r.required<bool>(QStringLiteral("monthlyPortfolio"));
    c.quarterlyBusiness = r.required<bool>(QStringLiteral("quarterlyBusiness"));
    c.budgetPerRun = r.required<qint64>(QStringLiteral("budgetPerRun"));
    // An empty date means that no such run is recorded, so a missing key is accepted here.
    c.lastDailyRun = r.optionalReferenceDate(QStringLiteral("lastDailyRun"));
    c.lastWeeklyRun = r.optionalReferenceDate(QStringLiteral("lastWeeklyRun"));
    c.lastMonthlyRun = r.optionalReferenceDate(QStringLiteral("lastMonthlyRun"));
    c.lastQuarterlyRun = r.optionalReferenceDate(QStringLiteral("lastQuarterlyRun"));
    c.weeklyDigestText = r.optional<QString>(QStringLiteral("weeklyDigestText"));
    c.weeklyDigestAt = r.optionalReferenceDate(QStringLiteral("weeklyDigestAt"));
    c.resonanceFingerprint = r.optional<QString>(QStringLiteral("resonanceFingerprint"));
    c.resonanceComputedAt = r.optionalReferenceDate(QStringLiteral("resonanceComputedAt"));
    // The member is fetched as a plain JSON value, so its absence throws here, while decodeMap()
    // checks the contents and can name the key in its error.
    c.starBaseline = json::decodeMap<qint64>(r.required<QJsonValue>(QStringLiteral("starBaseline")),
                                             QStringLiteral("starBaseline"));
    c.newThisWeek = r.required<qint64>(QStringLiteral("newThisWeek"));
    c.portfolioSummary = r.optional<QString>(QStringLiteral("portfolioSummary"));
    // The list must be present even when there are no alerts; an empty array is enough.
    const auto alerts = r.required<std::vector<QString>>(QStringLiteral("quarterlyAlerts"));
    c.quarterlyAlerts = QStringList(alerts.begin(), alerts.end());
    return c;
}

// Uses setReferenceDate() for each date, matching optionalReferenceDate() above; writing one of
// them in another form would make the whole record fail on the next load.
QJsonObject MaintenanceConfig::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("enabled"), enabled)
        .set(QStringLiteral("weeklyDigest"), weeklyDigest)
        .set(QStringLiteral("monthlyPortfolio"), monthlyPortfolio)
        .set(QStringLiteral("quarterlyBusiness"), quarterlyBusiness)
        .set(QStringLiteral("budgetPerRun"), budgetPerRun)
        .setReferenceDate(QStringLiteral("lastDailyRun"), lastDailyRun)
        .setReferenceDate(QStringLiteral("lastWeeklyRun"), lastWeeklyRun)
        .setReferenceDate(QStringLiteral("lastMonthlyRun"), lastMonthlyRun)
        .setReferenceDate(QStringLiteral("lastQuarterlyRun"), lastQuarterlyRun)
        .set(QStringLiteral("weeklyDigestText"), weeklyDigestText)
        .setReferenceDate(QStringLiteral("weeklyDigestAt"), weeklyDigestAt)
        .set(QStringLiteral("resonanceFingerprint"), resonanceFingerprint)
        .setReferenceDate(QStringLiteral("resonanceComputedAt"), resonanceComputedAt)
        .set(QStringLiteral("starBaseline"), json::encodeMap(starBaseline))
        .set(QStringLiteral("newThisWeek"), newThisWeek)
        .set(QStringLiteral("portfolioSummary"), portfolioSummary)
        .set(QStringLiteral("quarterlyAlerts"), QJsonArray::fromStringList(quarterlyAlerts))
        .object();
}

} // namespace tavrin
