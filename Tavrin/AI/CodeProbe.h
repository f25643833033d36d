#pragma once

// Does a folder hold code at all? Asked before an agent is let loose to install and build
// a project. Reads the file system afresh on every call; blocks, never fails.

#include <QString>

namespace tavrin::CodeProbe {

// True when a known manifest or a source file lies within `depth` levels (1 = the folder's
// own files only). Hidden entries and dependency or output folders are not searched.
bool hasCode(const QString& folder, int depth);

} // namespace tavrin::CodeProbe
