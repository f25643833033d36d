#pragma once

// The logging category of the platform layers (single instance, login item, shortcuts, notifications):
// qCWarning(lcPlatform) and the like reach the log as "tavrin.platform: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace tavrin
