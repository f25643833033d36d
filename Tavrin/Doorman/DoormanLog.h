#pragma once

// The logging category of the doorman, the session watch, running work and the GitHub activity:
// qCWarning(lcDoorman) reaches the log as "tavrin.doorman: …".

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcDoorman)

} // namespace tavrin
