#pragma once

// The verbs of this application's commands that remove, move away, overwrite or switch off what
// the user keeps, at once or after one confirmation a remote hand could give as well: "Remove",
// "Retire", "Discard", "Free Up…", "Clean Up", "Move to Trash", "Reset", "Shut Down", "Quit", …
// Each is a case-insensitive regular expression with word boundaries, so "Remove Portfolio from
// Watched Folders" and "Free Up 1.2 GB…" match and "Removed" or "Restart" do not. A command
// whose label begins with a new such verb adds it here; the live link refuses every control one
// of whose names matches any of them.

#include <QStringList>

namespace tavrin::destructiveCommands {

// The sources, in the order they are tried.
const QStringList& patternSources();

} // namespace tavrin::destructiveCommands
