#pragma once

// A project as the sync service reports it; times are the service's texts, kept verbatim.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::runapp {

struct GraphSyncProject {
    QString id;
    QString name;
    QString createdAt;
    std::optional<QString> updatedAt;
    std::optional<qint64> instanceCount;
    std::optional<qint64> changeCount;
    std::optional<qint64> latestSeq;
    std::optional<qint64> objectCount;

    static GraphSyncProject fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
    friend bool operator==(const GraphSyncProject& left, const GraphSyncProject& right);
};

} // namespace tavrin::runapp
