/*
 * Defines the category its header declares, which must happen once per program.
 */
#include "Tavrin/Knowledge/KnowledgeLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcKnowledge, "tavrin.knowledge")

} // namespace tavrin
