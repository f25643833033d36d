#pragma once

// The logging category of the design kit: qCWarning(lcDesignKit) and the like reach the log as
// "tavrin.designkit: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcDesignKit)

} // namespace tavrin
