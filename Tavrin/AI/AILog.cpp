#include "Tavrin/AI/AILog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcAi, "tavrin.ai")

} // namespace tavrin
