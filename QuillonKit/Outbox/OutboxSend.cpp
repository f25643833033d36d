/*
 * Builds the requests for one queued row without sending anything. payloadWithSession settles the
 * body first, rowRequest wraps it, and attachmentRequest needs the id the service gave the report,
 * so it can be used only after the report was accepted. The two request builders share authorise
 * for the content type and the token.
 */
#include "QuillonKit/Outbox/OutboxSend.h"

#include "QuillonKit/Outbox/OutboxDeferral.h"
#include "QuillonKit/Wire/AttachmentBody.h"
#include "QuillonKit/Wire/KitPath.h"
#include "QuillonKit/Wire/KitRequests.h"

#include "common/Json.h"

namespace tavrin::quillon::outboxSend {

// With session "s1", {"title":"x"} becomes {"sessionId":"s1","title":"x"}. The result is a new
// body; the row's stored payload stays as it was.
QByteArray payloadWithSession(const QByteArray& payload, const std::optional<QString>& sessionId)
{
    const QJsonValue value = json::parseValue(payload);
    if (!value.isObject())
        return payload;
    QJsonObject object = value.toObject();
    // A session id already in the payload wins over the current one, so a report stays tied to the
    // session it was made in. The payload is then returned byte for byte.
    const QJsonValue present = object.value(QStringLiteral("sessionId"));
    if (present.isString() && !present.toString().isEmpty())
        return payload;
    // Checked only after the payload proved to need an id, so a report that carries its own goes
    // even when no session is open.
    if (!sessionId || sessionId->isEmpty())
        throw OutboxDeferral(OutboxDeferral::Reason::noSession);
    object.insert(QStringLiteral("sessionId"), *sessionId);
    return json::compact(object);
}

namespace {

// Without a token the Authorization header is absent, not empty.
void authorise(KitRequest& request, const std::optional<QString>& accessToken)
{
    request.setHeader("Content-Type", "application/json");
    if (accessToken)
        request.setHeader("Authorization", "Bearer " + accessToken->toUtf8());
}

// A row keeps the file type as text; one the service does not know goes as a plain image.
AttachmentFileType knownFileType(const QString& stored)
{
    return enumFromString<AttachmentFileType>(stored).value_or(AttachmentFileType::image);
}

} // namespace

// Any type other than "submission" goes to the bug report path. The body comes from `payload`, not
// row.payload, so that the session id filled in beforehand is sent.
KitRequest rowRequest(const QuillonKitConfig& config, const OutboxRow& row, const QByteArray& payload,
                      const std::optional<QString>& accessToken)
{
    const QString path = row.type == u"submission" ? QStringLiteral("/v1/submissions")
                                                   : QStringLiteral("/v1/testers/me/bug-reports");
    KitRequest request;
    request.url = kitRequests::address(config, path);
    request.method = "POST";
    request.body = payload;
    authorise(request, accessToken);
    // The id is stored with the row, so a retry, even after a restart, carries the same key as the
    // first attempt.
    request.setHeader("X-Idempotency-Key", row.localId.toUtf8());
    return request;
}

// attachment.data must have been read back before this call, because a row loaded from storage has
// it empty.
KitRequest attachmentRequest(const QuillonKitConfig& config, const QString& reportId,
                             const OutboxAttachment& attachment, const std::optional<QString>& accessToken)
{
    const QJsonObject body = AttachmentBody::encode(
        AttachmentInput{attachment.fileName, knownFileType(attachment.fileType), attachment.mimeType, attachment.data});
    KitRequest request;
    request.url = kitRequests::address(config,
                                       QStringLiteral("/v1/testers/me/bug-reports/") + kitPath::segment(reportId)
                                           + QStringLiteral("/attachments"));
    request.method = "POST";
    request.body = json::compact(body);
    authorise(request, accessToken);
    return request;
}

} // namespace tavrin::quillon::outboxSend
