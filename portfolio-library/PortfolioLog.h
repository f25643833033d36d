#pragma once

// The logging category of the portfolio library: qCWarning(portfolioLog) and the like reach the log as
// "tavrin.portfolio: …".

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(portfolioLog)

} // namespace tavrin
