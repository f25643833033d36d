#pragma once

// The logging category of the project record store: qCWarning(lcRecords) and the like reach the log as
// "tavrin.records: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcRecords)

} // namespace tavrin
