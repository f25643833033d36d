#include "Tavrin/Leftovers/LeftoversLog.h"

namespace tavrin {
Q_LOGGING_CATEGORY(lcLeftovers, "tavrin.leftovers")
} // namespace tavrin
