#pragma once

// The logging category of missions: "tavrin.missions: …" in the log.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcMissions)

} // namespace tavrin
