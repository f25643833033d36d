#pragma once

// The service's answer to an uploaded attachment. "fileType" is the service's own text.

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct AttachmentResponse {
    QString id;
    std::optional<QString> bugReportId;
    QString fileName;
    std::optional<QString> fileUrl;
    std::optional<QString> filePath;
    QString fileType;
    qint64 fileSize = 0;
    std::optional<QString> mimeType;
    std::optional<QString> uploadedAt;

    static AttachmentResponse fromJson(const QJsonValue& value);
    bool operator==(const AttachmentResponse&) const = default;
};

} // namespace tavrin::quillon
