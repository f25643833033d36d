/*
 * Parses incoming bytes into a request and writes the JSON replies that belong to it. A reply
 * starts from a shared head with the type and request id, gains either data or an error, and is
 * encoded to compact text. Encoding first walks the whole object for numbers JSON cannot hold; a
 * data reply that fails this walk is swapped for an error reply with the same head.
 */
#include "QuillonKit/Live/QVNLiveFrame.h"

#include "common/Json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace tavrin::quillon {

namespace {

// Declared ahead because it and the two container checks call each other, down through nested
// arrays and objects.
bool expressible(const QJsonValue& value);

bool allExpressible(const QJsonArray& array)
{
    for (const QJsonValue& element : array) {
        if (!expressible(element))
            return false;
    }
    return true;
}

bool allExpressible(const QJsonObject& object)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!expressible(it.value()))
            return false;
    }
    return true;
}

// Qt would write a non-finite number as null; the peer is told instead that the reply failed.
bool expressible(const QJsonValue& value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble());
    if (value.isArray())
        return allExpressible(value.toArray());
    if (value.isObject())
        return allExpressible(value.toObject());
    return true;
}

} // namespace

QString QVNLiveFrame::replyType() const
{
    return kind == Kind::snapshotRequest ? QStringLiteral("snapshot") : QStringLiteral("action_result");
}

QJsonObject QVNLiveFrame::replyHead() const
{
    QJsonObject reply;
    reply.insert(QStringLiteral("type"), replyType());
    reply.insert(QStringLiteral("requestId"), requestId);
    return reply;
}

QString QVNLiveFrame::sendable(const QJsonObject& reply) const
{
    const QString text = encode(reply);
    // Empty text can only mean a failed encoding, since an empty object still encodes as "{}".
    if (!text.isEmpty())
        return text;
    // The replacement always encodes: it holds strings and the request id, which came from parsed
    // JSON. For a snapshot the error reads "snapshot is not JSON".
    return replyWithError(replyType() + QStringLiteral(" is not JSON"));
}

QString QVNLiveFrame::replyWith(const QJsonObject& data) const
{
    QJsonObject reply = replyHead();
    reply.insert(QStringLiteral("data"), data);
    return sendable(reply);
}

QString QVNLiveFrame::replyWithError(const QString& error) const
{
    QJsonObject reply = replyHead();
    reply.insert(QStringLiteral("error"), error);
    return encode(reply);
}

std::optional<QVNLiveFrame> QVNLiveFrame::read(const QByteArray& bytes)
{
    QJsonValue parsed;
    try {
        parsed = json::parseValue(bytes);
    } catch (const json::DecodeError&) {
        // Bytes that do not parse give no frame, so the exception does not reach the socket's
        // slots.
        return std::nullopt;
    }
    if (!parsed.isObject())
        return std::nullopt;
    QVNLiveFrame frame;
    frame.object = parsed.toObject();
    const QJsonValue type = frame.object.value(QStringLiteral("type"));
    // Compared as JSON values, so a type that is a number or missing equals neither name.
    if (type == QJsonValue(QStringLiteral("snapshot_request")))
        frame.kind = Kind::snapshotRequest;
    else if (type == QJsonValue(QStringLiteral("action")))
        frame.kind = Kind::action;
    else
        return std::nullopt;
    // An absent key would read as undefined, and inserting undefined into a QJsonObject removes
    // the key. Keeping the default null makes the reply carry a requestId in every case.
    if (frame.object.contains(QStringLiteral("requestId")))
        frame.requestId = frame.object.value(QStringLiteral("requestId"));
    return frame;
}

QString QVNLiveFrame::encode(const QJsonObject& object)
{
    if (!allExpressible(object))
        return {};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace tavrin::quillon
