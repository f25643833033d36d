#pragma once

// The logging category of the beta testing: "tavrin.beta: [QVN] …" in the log.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcBeta)

} // namespace tavrin
