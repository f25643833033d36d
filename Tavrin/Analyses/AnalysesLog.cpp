/*
 * Defines the logging category that the header declares for the analyses.
 */
#include "Tavrin/Analyses/AnalysesLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcAnalyses, "tavrin.analyses")

} // namespace tavrin
