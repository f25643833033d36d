#pragma once

// The logging category of the help: "tavrin.help: …" in the log.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcHelp)

} // namespace tavrin
