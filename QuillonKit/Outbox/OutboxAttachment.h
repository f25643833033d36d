#pragma once

// One file that goes with a queued report. Its bytes are kept apart from the row, once, under a
// storage key of their own; the row's stored form names the attachment and its size only, and
// whether it has reached the service already.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct OutboxAttachment {
    QString fileName;
    QString fileType; // "image", "screenshot", "voice_note", "screen_recording"
    std::optional<QString> mimeType;
    QByteArray data; // empty in a row read from storage until its turn to be sent
    qint64 byteCount = 0; // the size of `data` as stored
    bool sent = false; // accepted by the service under the row's report id

    // The stored description (without the bytes). Throws json::DecodeError.
    static OutboxAttachment fromStoredJson(const QJsonValue& value);
    QJsonObject toStoredJson() const;

    bool operator==(const OutboxAttachment&) const = default;
};

} // namespace tavrin::quillon
