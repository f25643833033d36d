/*
 * Converts a queued row to its stored JSON object and back. Reading is strict: a missing required
 * field, a payload that is not Base64 or one bad attachment throws and gives up the whole row.
 * OutboxFiles catches that error for the row concerned, so the others still load.
 */
#include "QuillonKit/Outbox/OutboxRow.h"

#include "common/Json.h"

#include <QJsonArray>

namespace tavrin::quillon {

namespace {

// Aborts at the first bad character. The default decoding skips such characters and would return a
// changed request body without any error. For example, "eyJhIjoxfQ==" gives {"a":1}.
QByteArray requiredBase64(const json::ObjectReader& reader, const QString& key)
{
    const QByteArray text = reader.required<QString>(key).toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw json::DecodeError(key + QStringLiteral(": not Base64"));
    return *decoded;
}

} // namespace

OutboxRow OutboxRow::fromStoredJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    OutboxRow row;
    row.localId = reader.required<QString>(QStringLiteral("localId"));
    row.type = reader.required<QString>(QStringLiteral("type"));
    row.payload = requiredBase64(reader, QStringLiteral("payload"));
    row.state = reader.required<OutboxRowState>(QStringLiteral("state"));
    row.attempts = reader.required<qint64>(QStringLiteral("attempts"));
    row.lastError = reader.optional<QString>(QStringLiteral("lastError"));
    row.createdAt = reader.required<QString>(QStringLiteral("createdAt"));
    if (const auto list = reader.optional<QJsonArray>(QStringLiteral("attachments"))) {
        std::vector<OutboxAttachment> attachments;
        for (const QJsonValue& element : *list)
            attachments.push_back(OutboxAttachment::fromStoredJson(element));
        // A stored empty list reads as no attachments at all, which keeps the rule that the
        // optional never holds an empty list.
        if (!attachments.empty())
            row.attachments = std::move(attachments);
    }
    row.gateError = reader.optional<QString>(QStringLiteral("gateError"));
    row.reportId = reader.optional<QString>(QStringLiteral("reportId"));
    return row;
}

// lostAttachments is left out on purpose: it describes one sending attempt, not the queued row.
// Attachments are written in list order, since their position is part of the key their bytes lie
// under.
QJsonObject OutboxRow::toStoredJson() const
{
    json::ObjectWriter writer;
    writer.set(QStringLiteral("localId"), localId)
        .set(QStringLiteral("type"), type)
        .set(QStringLiteral("payload"), QString::fromLatin1(payload.toBase64()))
        .set(QStringLiteral("state"), state)
        .set(QStringLiteral("attempts"), attempts)
        .set(QStringLiteral("lastError"), lastError)
        .set(QStringLiteral("createdAt"), createdAt)
        .set(QStringLiteral("gateError"), gateError)
        .set(QStringLiteral("reportId"), reportId);
    if (attachments && !attachments->empty()) {
        QJsonArray list;
        for (const OutboxAttachment& attachment : *attachments)
            list.append(attachment.toStoredJson());
        writer.set(QStringLiteral("attachments"), list);
    }
    return writer.object();
}

} // namespace tavrin::quillon
