#pragma once

// The logging category of the help kit: "tavrin.pelor: …" in the log.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcPelor)

} // namespace tavrin
