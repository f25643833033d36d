#pragma once

// One registered client instance of a project, as the service reports it.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::runapp {

struct GraphSyncInstance {
    QString id;
    QString projectId;
    QString name;
    std::optional<QString> platform;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> lastSeenAt;
    std::optional<qint64> ackSeq;
    std::optional<qint64> backlog;

    static GraphSyncInstance fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
    friend bool operator==(const GraphSyncInstance& left, const GraphSyncInstance& right);
};

} // namespace tavrin::runapp
