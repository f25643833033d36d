/*
 * Defines the logging category declared in the header, named tavrin.portfolio.
 */
#include "portfolio-library/PortfolioLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcPortfolio, "tavrin.portfolio")

} // namespace tavrin
