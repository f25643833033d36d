#pragma once

// The logging category of the project lifecycle (archive, Trash, GitHub steps, inventory,
// resonance): "tavrin.lifecycle: …" in the log once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcLifecycle)

} // namespace tavrin
