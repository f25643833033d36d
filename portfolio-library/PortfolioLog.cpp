#include "portfolio-library/PortfolioLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(portfolioLog, "tavrin.portfolio")

} // namespace tavrin
