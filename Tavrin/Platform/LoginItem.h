#pragma once

// Opening the application at login: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/<bundle identifier>.desktop. Only the release build touches it,
// so development and test builds never register themselves.

#include "common/Result.h"

#include <QString>

#include <optional>

namespace tavrin::LoginItem {

enum class Status {
    enabled, // the entry exists and the desktop starts it
    notRegistered, // no entry
    switchedOff, // an entry the desktop will skip: Hidden, or disabled in the session settings
};

// True exactly when the running process carries the release bundle identifier.
bool applies();

// The entry's path.
QString entryPath();
// What the desktop will do at the next login.
Status status();

// Brings the entry in line with `wanted` (a release build only; otherwise nothing happens).
// A failure says why; it is also logged at level "ERROR".
Result<void> sync(bool wanted);

// The entry's text for the program at `executable`.
QString entryText(const QString& executable);

} // namespace tavrin::LoginItem
