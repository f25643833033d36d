/*
 * Encodes an attachment as a single JSON object, with the file's bytes carried inline as text.
 */
#include "QuillonKit/Wire/AttachmentBody.h"

#include "common/Json.h"

namespace tavrin::quillon {

QJsonObject AttachmentBody::encode(const AttachmentInput& attachment)
{
    // The size counts the raw bytes, not the encoded text: 5 bytes give 8 Base64 characters but a
    // fileSize of 5.
    return json::ObjectWriter()
        .set(QStringLiteral("fileName"), attachment.fileName)
        .set(QStringLiteral("fileData"), QString::fromLatin1(attachment.data.toBase64()))
        .set(QStringLiteral("fileType"), attachment.fileType)
        .set(QStringLiteral("fileSize"), qint64(attachment.data.size()))
        .set(QStringLiteral("mimeType"), attachment.mimeType)
        .object();
}

} // namespace tavrin::quillon
