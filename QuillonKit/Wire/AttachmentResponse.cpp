/*
 * Reads the upload answer, telling required members from those that may be missing. The values
 * fill the struct by position, so the reads must keep the order of its declaration; many
 * neighbours are strings and a swap would compile.
 */
#include "QuillonKit/Wire/AttachmentResponse.h"

#include "common/Json.h"

namespace tavrin::quillon {

AttachmentResponse AttachmentResponse::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {
        reader.required<QString>(QStringLiteral("id")),        reader.optional<QString>(QStringLiteral("bugReportId")),
        reader.required<QString>(QStringLiteral("fileName")),  reader.optional<QString>(QStringLiteral("fileUrl")),
        reader.optional<QString>(QStringLiteral("filePath")),  reader.required<QString>(QStringLiteral("fileType")),
        reader.required<qint64>(QStringLiteral("fileSize")),   reader.optional<QString>(QStringLiteral("mimeType")),
        reader.optional<QString>(QStringLiteral("uploadedAt"))};
}

} // namespace tavrin::quillon
