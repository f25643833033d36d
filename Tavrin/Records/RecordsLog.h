#pragma once

// The logging category of the project record store: qCWarning(recordsLog) and the like reach the log as
// "tavrin.records: …".

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(recordsLog)

} // namespace tavrin
