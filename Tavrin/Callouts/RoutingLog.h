#pragma once

// The logging category of routing, the PARA book and the project vocabulary:
// "tavrin.callouts.routing: …" in the log.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcRouting)

} // namespace tavrin
