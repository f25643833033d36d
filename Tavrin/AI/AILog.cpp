#include "Tavrin/AI/AILog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(aiLog, "tavrin.ai")

} // namespace tavrin
