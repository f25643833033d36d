#pragma once

// One labelled part score of a report, with its display colour.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin {

struct ScoreDimension {
    QString label;
    qint64 value = 0;
    QString color;

    static ScoreDimension fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const ScoreDimension&) const = default;
};

} // namespace tavrin
