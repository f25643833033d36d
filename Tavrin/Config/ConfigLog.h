#pragma once

// The logging category of the configuration record: qCWarning(lcConfig) and the like reach the log as
// "tavrin.config: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcConfig)

} // namespace tavrin
