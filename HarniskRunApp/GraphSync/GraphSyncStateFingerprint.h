#pragma once

// What the client keeps of its last uploaded state instead of the rows: for every row its
// table, its key and the SHA-256 of its payload text, in state row order.
// JSON form: {"rows":[{"tableName":…,"rowKey":…,"payloadDigest":…},…]}.

#include <QByteArray>
#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <vector>

namespace tavrin::runapp {

struct GraphSyncStateFingerprint {
    struct Row {
        QString tableName;
        QString rowKey;
        QString payloadDigest;

        static Row fromJson(const QJsonValue& value); // throws json::DecodeError
        QJsonObject toJson() const;
        friend bool operator==(const Row& left, const Row& right) = default;
    };

    std::vector<Row> rows;

    static GraphSyncStateFingerprint fromJson(const QJsonValue& value); // throws json::DecodeError
    // The stored file's bytes; throws json::DecodeError when they are not a fingerprint.
    static GraphSyncStateFingerprint fromBytes(const QByteArray& bytes);
    QJsonObject toJson() const;
    QByteArray toBytes() const;
    friend bool operator==(const GraphSyncStateFingerprint& left, const GraphSyncStateFingerprint& right) = default;
};

size_t qHash(const GraphSyncStateFingerprint::Row& row, size_t seed = 0);

} // namespace tavrin::runapp
