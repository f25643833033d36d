#pragma once

// The logging category of the AI back ends: qCWarning(aiLog) and the like reach the log as "tavrin.ai: …".

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(aiLog)

} // namespace tavrin
