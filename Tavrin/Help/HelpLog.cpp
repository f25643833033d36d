/*
 * Defines the one logging category behind lcHelp, declared in the header.
 */
#include "Tavrin/Help/HelpLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcHelp, "tavrin.help")

} // namespace tavrin
