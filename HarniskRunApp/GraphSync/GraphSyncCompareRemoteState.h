#pragma once

// The service's side of a comparison.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::runapp {

struct GraphSyncCompareRemoteState {
    qint64 seq;
    std::optional<qint64> version;
    QString digest;
    qint64 objectCount;
    QMap<QString, qint64> tableCounts;

    static GraphSyncCompareRemoteState fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
