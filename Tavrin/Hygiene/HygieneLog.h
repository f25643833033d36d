#pragma once

// The logging category of the machine's hygiene: qCWarning(lcHygiene) reaches the log as
// "tavrin.hygiene: …".

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcHygiene)

} // namespace tavrin
