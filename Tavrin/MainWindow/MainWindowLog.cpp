/*
 * Defines the logging category that the header declares.
 */
#include "Tavrin/MainWindow/MainWindowLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcMainWindow, "tavrin.mainwindow")

} // namespace tavrin
