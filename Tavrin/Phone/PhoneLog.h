#pragma once

// The logging category of the phone exchange: "tavrin.phone: …" in the log.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcPhone)

} // namespace tavrin
