#pragma once

// One request of the service over the live link, and the replies to it. The service sends JSON
// objects; only "snapshot_request" and "action" with a string "type" are requests, anything else
// is ignored. Replies echo the request's "requestId" exactly (JSON null when it had none).

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct QVNLiveFrame {
    enum class Kind { snapshotRequest, action };

    Kind kind = Kind::snapshotRequest;
    QJsonValue requestId = QJsonValue::Null;
    // The whole frame, handed to the action performer as it came.
    QJsonObject object;

    // "snapshot" or "action_result".
    QString replyType() const;
    // The reply carrying `data`, or the fallback reply when `data` holds what JSON cannot express.
    QString replyWith(const QJsonObject& data) const;
    QString replyWithError(const QString& error) const;

    // Absent for bytes that are no JSON object, have no string "type" or another type.
    static std::optional<QVNLiveFrame> read(const QByteArray& bytes);
    // Compact JSON text; empty when the object holds a number JSON cannot write (NaN, infinity).
    static QString encode(const QJsonObject& object);

private:
    QJsonObject replyHead() const;
    QString sendable(const QJsonObject& reply) const;
};

} // namespace tavrin::quillon
