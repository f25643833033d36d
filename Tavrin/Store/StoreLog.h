#pragma once

// The logging category of the central store: qCWarning(lcStore) and the like reach the log as
// "tavrin.store: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcStore)

} // namespace tavrin
