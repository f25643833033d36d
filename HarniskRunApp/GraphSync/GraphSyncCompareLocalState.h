#pragma once

// The local side of a comparison.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::runapp {

struct GraphSyncCompareLocalState {
    qint64 seq;
    std::optional<qint64> version;
    std::optional<QString> digest;

    static GraphSyncCompareLocalState fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
