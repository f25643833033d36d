#pragma once

// The logging category of the analyses (taste calibration): qCWarning(lcAnalyses) and the like reach the log as
// "tavrin.analyses: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcAnalyses)

} // namespace tavrin
