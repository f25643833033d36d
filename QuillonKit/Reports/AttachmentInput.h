#pragma once

// One file to attach to a posted bug report.

#include "QuillonKit/Reports/AttachmentFileType.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct AttachmentInput {
    QString fileName;
    AttachmentFileType fileType = AttachmentFileType::image;
    std::optional<QString> mimeType;
    QByteArray data;
};

} // namespace tavrin::quillon
