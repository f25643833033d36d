#pragma once

// The logging category of a retired project's leftovers: "tavrin.leftovers: …".

#include <QLoggingCategory>

namespace tavrin {
Q_DECLARE_LOGGING_CATEGORY(lcLeftovers)
} // namespace tavrin
