/*
 * Defines the "tavrin.automation" logging category that the bridge's messages go through.
 */
#include "Tavrin/Automation/AutomationLog.h"

namespace tavrin {
Q_LOGGING_CATEGORY(lcAutomation, "tavrin.automation")
} // namespace tavrin
