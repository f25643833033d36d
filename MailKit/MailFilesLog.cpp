/*
 * Defines the single mailFilesLog category object that the including sources log through.
 */
#include "MailKit/MailFilesLog.h"

namespace tavrin::mail {

Q_LOGGING_CATEGORY(mailFilesLog, "tavrin.mail.files")

} // namespace tavrin::mail
