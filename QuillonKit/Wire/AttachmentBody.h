#pragma once

// The JSON body of one attachment upload: the file in standard Base64 with its size in bytes.

#include "QuillonKit/Reports/AttachmentInput.h"

#include <QJsonObject>

namespace tavrin::quillon {

struct AttachmentBody {
    static QJsonObject encode(const AttachmentInput& attachment);
};

} // namespace tavrin::quillon
