#pragma once

// Is the project worth pursuing, as a panel of four voices sees it. The MCP server reads
// the stored verdict too, so the keys bind both programs.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

// One voice of the panel: who speaks and what they say.
struct DemandVoice {
    QString role;
    QString take;

    static DemandVoice fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const DemandVoice&) const = default;
};

struct DemandVerdict {
    qint64 demandScore = 0;
    QString audience;
    QString riskiestAssumption;
    QString cheapestProofStep;
    QString verdict;
    std::optional<std::vector<DemandVoice>> voices;
    std::optional<QString> upside;
    std::optional<QString> whyNow;

    static DemandVerdict fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const DemandVerdict&) const = default;
};

} // namespace tavrin
