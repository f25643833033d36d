#pragma once

// The logging category of the portfolio knowledge: "tavrin.knowledge: …".

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcKnowledge)

} // namespace tavrin
