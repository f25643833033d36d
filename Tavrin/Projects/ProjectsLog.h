#pragma once

// The logging category of the project table, the project page and the project report:
// qCWarning(lcProjects) and the like reach the log as "tavrin.projects: …" once WibbeltLogger is
// Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcProjects)

} // namespace tavrin
