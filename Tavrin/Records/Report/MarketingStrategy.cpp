/*
 * Converts a marketing strategy and its channels between JSON and structs, using one key table per
 * type for both directions.
 */
#include "Tavrin/Records/Report/MarketingStrategy.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// Keys and members share their German words, but "erster_schritt" is snake case where the member
// is camel case.
constexpr auto marketingChannelFields = json::fields<MarketingChannel>(
    json::field(u"name", &MarketingChannel::name), json::field(u"warum", &MarketingChannel::warum),
    json::field(u"erster_schritt", &MarketingChannel::ersterSchritt));

} // namespace

MarketingChannel MarketingChannel::fromJson(const QJsonValue& value)
{
    return marketingChannelFields.read(value);
}

QJsonObject MarketingChannel::toJson() const
{
    return marketingChannelFields.write(*this);
}

namespace {

// marktsignale is the only optional member here, so only it can record that no value was given; an
// empty tagline or an empty channel list carries no such distinction.
constexpr auto marketingStrategyFields = json::fields<MarketingStrategy>(
    json::field(u"positionierung", &MarketingStrategy::positionierung),
    json::field(u"kanaele", &MarketingStrategy::kanaele), json::field(u"launch_plan", &MarketingStrategy::launchPlan),
    json::field(u"tagline", &MarketingStrategy::tagline), json::field(u"launch_copy", &MarketingStrategy::launchCopy),
    json::field(u"marktsignale", &MarketingStrategy::marktsignale));

} // namespace

MarketingStrategy MarketingStrategy::fromJson(const QJsonValue& value)
{
    return marketingStrategyFields.read(value);
}

QJsonObject MarketingStrategy::toJson() const
{
    return marketingStrategyFields.write(*this);
}

} // namespace tavrin
