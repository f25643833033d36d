#pragma once

// The logging category of the main window (its models and views): qCWarning(lcMainWindow) and the like reach the log as
// "tavrin.mainwindow: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcMainWindow)

} // namespace tavrin
