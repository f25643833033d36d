#pragma once

// The logging category of the usage-limit readings: qCWarning(lcUsage) and the like reach the log as
// "tavrin.usage: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcUsage)

} // namespace tavrin
