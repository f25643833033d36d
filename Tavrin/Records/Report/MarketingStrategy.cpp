#include "Tavrin/Records/Report/MarketingStrategy.h"

#include "common/Json.h"

namespace tavrin {

MarketingChannel MarketingChannel::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    MarketingChannel record;
    record.name = r.required<QString>(QStringLiteral("name"));
    record.warum = r.required<QString>(QStringLiteral("warum"));
    record.ersterSchritt = r.required<QString>(QStringLiteral("erster_schritt"));
    return record;
}

QJsonObject MarketingChannel::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("name"), name)
        .set(QStringLiteral("warum"), warum)
        .set(QStringLiteral("erster_schritt"), ersterSchritt)
        .object();
}

MarketingStrategy MarketingStrategy::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    MarketingStrategy record;
    record.positionierung = r.required<QString>(QStringLiteral("positionierung"));
    record.kanaele = r.required<std::vector<MarketingChannel>>(QStringLiteral("kanaele"));
    record.launchPlan = r.required<std::vector<QString>>(QStringLiteral("launch_plan"));
    record.tagline = r.required<QString>(QStringLiteral("tagline"));
    record.launchCopy = r.required<QString>(QStringLiteral("launch_copy"));
    record.marktsignale = r.optional<QString>(QStringLiteral("marktsignale"));
    return record;
}

QJsonObject MarketingStrategy::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("positionierung"), positionierung)
        .set(QStringLiteral("kanaele"), kanaele)
        .set(QStringLiteral("launch_plan"), launchPlan)
        .set(QStringLiteral("tagline"), tagline)
        .set(QStringLiteral("launch_copy"), launchCopy)
        .set(QStringLiteral("marktsignale"), marktsignale)
        .object();
}

} // namespace tavrin
