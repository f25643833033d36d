#pragma once

// The logging category of what the application offers the desktop: notifications' answers,
// the search index and the command-line questions: "tavrin.menubar.desktop: …" in the log.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcMenuBarDesktop)

} // namespace tavrin
