#pragma once

// The log category of the mail library's files.

#include <QLoggingCategory>

namespace tavrin::mail {

Q_DECLARE_LOGGING_CATEGORY(mailFilesLog)

} // namespace tavrin::mail
