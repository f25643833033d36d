#pragma once

// The logging category of the AI back ends: qCWarning(lcAi) and the like reach the log as
// "tavrin.ai: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcAi)

} // namespace tavrin
