/*
 * Defines the category once; other sources reach it through the header.
 */
#include "Tavrin/Mail/MailLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcMail, "tavrin.mail")

} // namespace tavrin
