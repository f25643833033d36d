#pragma once

// The logging category of the keypad bridge: "tavrin.keypad: …" in the log.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcKeypad)

} // namespace tavrin
