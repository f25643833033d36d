#pragma once

// The logging category of the run-time kit: the console form of recorded errors and the kit's
// own notes (a crash file copied aside, a queue file that did not read) reach the log as
// "tavrin.runapp: …".

#include <QLoggingCategory>

namespace tavrin::runapp {

Q_DECLARE_LOGGING_CATEGORY(lcRunApp)

} // namespace tavrin::runapp
