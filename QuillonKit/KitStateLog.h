#pragma once

// The logging category of the kit's local state (storage, outbox, crash capture): "tavrin.quillonkit.state".

#include <QLoggingCategory>

namespace tavrin::quillon {

Q_DECLARE_LOGGING_CATEGORY(lcKitState)

} // namespace tavrin::quillon
