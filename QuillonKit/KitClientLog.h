#pragma once

// The logging category of the kit's service client and actor: "tavrin.quillonkit.client".

#include <QLoggingCategory>

namespace tavrin::quillon {

Q_DECLARE_LOGGING_CATEGORY(lcKitClient)

} // namespace tavrin::quillon
