#pragma once

// The gem score of a project: the first seven values of its analysis report, copied as they
// are. Every value is optional, so the empty object is a valid score.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct WibbeltScore {
    std::optional<qint64> overallGemScore;
    std::optional<qint64> recency;
    std::optional<qint64> progress;
    std::optional<qint64> impact;
    std::optional<qint64> effortToComplete;
    std::optional<QString> aiNote;
    std::optional<QString> aiSuggestion;

    static WibbeltScore fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const WibbeltScore&) const = default;
};

} // namespace tavrin
