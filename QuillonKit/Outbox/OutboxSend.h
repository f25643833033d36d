#pragma once

// How one queued row goes to the service: a report gets the session id it lacks (or waits for
// one), is posted with the row's id as "X-Idempotency-Key", and then each of its attachments not
// yet accepted is posted under the service's id for the report. A weekly submission is posted as
// it is. Pure request building here; the kit actor sends.

#include "QuillonKit/Outbox/OutboxAttachment.h"
#include "QuillonKit/Outbox/OutboxRow.h"
#include "QuillonKit/QuillonKitConfig.h"
#include "QuillonKit/Wire/KitRequest.h"

#include <optional>

namespace tavrin::quillon::outboxSend {

// The payload with "sessionId" filled in when it is an object without a non-empty one; throws
// OutboxDeferral(noSession) when there is none to fill in, json::DecodeError when it is no JSON.
QByteArray payloadWithSession(const QByteArray& payload, const std::optional<QString>& sessionId);

KitRequest rowRequest(const QuillonKitConfig& config, const OutboxRow& row, const QByteArray& payload,
                      const std::optional<QString>& accessToken);
KitRequest attachmentRequest(const QuillonKitConfig& config, const QString& reportId,
                             const OutboxAttachment& attachment, const std::optional<QString>& accessToken);

} // namespace tavrin::quillon::outboxSend
