#pragma once

// The logging category of goals and to-dos: "tavrin.goals: …" in the log.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcGoals)

} // namespace tavrin
