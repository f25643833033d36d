#pragma once

// The logging category of the shared helpers of both programs (files, defaults, locks): qCWarning(lcCommon) and the
// like reach the log as "tavrin.common: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcCommon)

} // namespace tavrin
