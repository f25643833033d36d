#pragma once

// The logging category of the portfolio library: qCWarning(lcPortfolio) and the like reach the log as
// "tavrin.portfolio: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcPortfolio)

} // namespace tavrin
