#pragma once

// The logging category of the application shell: qCWarning(lcApp) and the like reach the log as
// "tavrin.app: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcApp)

} // namespace tavrin
