/*
 * Declares the automation logging category, so several sources can share it.
 */
#pragma once

#include <QLoggingCategory>

namespace tavrin {
Q_DECLARE_LOGGING_CATEGORY(lcAutomation)
} // namespace tavrin
