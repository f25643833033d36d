#pragma once

// Positioning, channels, launch plan and launch texts of a project.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

// One channel of the strategy, in order of priority.
struct MarketingChannel {
    QString name;
    QString warum;
    QString ersterSchritt;

    static MarketingChannel fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const MarketingChannel&) const = default;
};

struct MarketingStrategy {
    using Channel = MarketingChannel;

    QString positionierung;
    std::vector<MarketingChannel> kanaele;
    std::vector<QString> launchPlan;
    QString tagline;
    QString launchCopy;
    std::optional<QString> marktsignale;

    static MarketingStrategy fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const MarketingStrategy&) const = default;
};

} // namespace tavrin
