#pragma once

// The summary of a set of rows: their state digest, their number and their number per table.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::runapp {

struct GraphSyncStateDigest {
    QString digest;
    qint64 objectCount;
    QMap<QString, qint64> tableCounts;

    static GraphSyncStateDigest fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
    friend bool operator==(const GraphSyncStateDigest& left, const GraphSyncStateDigest& right);
};

} // namespace tavrin::runapp
