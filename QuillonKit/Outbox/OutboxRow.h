#pragma once

// One queued delivery: a bug report body ("bug_report") or a weekly submission ("submission"),
// its state, its failed attempts and the gate that held it back. Stored as one JSON object under
// a key of its own; the payload is Base64 text there, the attachments' bytes lie apart.

#include "QuillonKit/Outbox/OutboxAttachment.h"
#include "common/EnumText.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::quillon {

enum class OutboxRowState { pending, inFlight, failedPermanent };

struct OutboxRow {
    QString localId; // lower-case UUID; also the upload's idempotency key
    QString type;
    QByteArray payload; // the request body as JSON bytes
    OutboxRowState state = OutboxRowState::pending;
    qint64 attempts = 0; // failed sends that were the row's own fault
    std::optional<QString> lastError;
    QString createdAt; // ISO 8601, UTC, whole seconds
    std::optional<std::vector<OutboxAttachment>> attachments; // never an empty list
    std::optional<QString> gateError; // "phone_required" or "approval_required"
    std::optional<QString> reportId; // the service's id once the report itself was accepted
    // File names of attachments whose bytes could not be read back (set on the copy handed to a send).
    std::vector<QString> lostAttachments;

    // Throws json::DecodeError.
    static OutboxRow fromStoredJson(const QJsonValue& value);
    QJsonObject toStoredJson() const;

    bool operator==(const OutboxRow&) const = default;
};

} // namespace tavrin::quillon

template <>
struct tavrin::EnumText<tavrin::quillon::OutboxRowState> {
    static constexpr std::pair<tavrin::quillon::OutboxRowState, const char*> values[] = {
        {tavrin::quillon::OutboxRowState::pending, "pending"},
        {tavrin::quillon::OutboxRowState::inFlight, "in_flight"},
        {tavrin::quillon::OutboxRowState::failedPermanent, "failed_permanent"},
    };
};
