#pragma once

// The logging category of portfolio steering (the steering engine and its store): qCWarning(lcSteering) and the like
// reach the log as "tavrin.steering: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcSteering)

} // namespace tavrin
