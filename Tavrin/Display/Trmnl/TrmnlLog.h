#pragma once

// The logging category of the display push and its pane: "tavrin.trmnl: …" in the log.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcTrmnl)

} // namespace tavrin
