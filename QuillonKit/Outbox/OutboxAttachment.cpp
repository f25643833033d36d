/*
 * Turns an attachment's description into JSON and back. The bytes in `data` take no part in either
 * direction, so a decoded attachment starts with `data` empty and only byteCount tells its size.
 */
#include "QuillonKit/Outbox/OutboxAttachment.h"

#include "common/Json.h"

namespace tavrin::quillon {

OutboxAttachment OutboxAttachment::fromStoredJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    OutboxAttachment attachment;
    attachment.fileName = reader.required<QString>(QStringLiteral("fileName"));
    attachment.fileType = reader.required<QString>(QStringLiteral("fileType"));
    attachment.mimeType = reader.optional<QString>(QStringLiteral("mimeType"));
    attachment.byteCount = reader.required<qint64>(QStringLiteral("byteCount"));
    if (attachment.byteCount < 0)
        throw json::DecodeError(QStringLiteral("byteCount: negative"));
    // An absent "sent" reads as false, which matches toStoredJson: it writes the key only once the
    // attachment has been accepted.
    attachment.sent = reader.optional<bool>(QStringLiteral("sent")).value_or(false);
    return attachment;
}

QJsonObject OutboxAttachment::toStoredJson() const
{
    json::ObjectWriter writer;
    writer.set(QStringLiteral("fileName"), fileName)
        .set(QStringLiteral("fileType"), fileType)
        .set(QStringLiteral("mimeType"), mimeType)
        .set(QStringLiteral("byteCount"), byteCount);
    if (sent)
        writer.set(QStringLiteral("sent"), true);
    return writer.object();
}

} // namespace tavrin::quillon
