#pragma once

// A `git` stand-in that serves runs with the real git (the launcher's check stand-in where there
// is one) until it has started the run one of whose arguments is exactly `lastServed`; then it
// names an interpreter that does not exist in its own first line, so that every later start of
// it fails in execve (ENOENT) while it stays an executable file the tool locator still finds: a
// real launch failure of a run that comes after others in the same folder worked.

#include <QString>

namespace tavrin::test {

// Writes the stand-in as `folder`/git.
void gitThatStopsStartingAfter(const QString& folder, const QString& lastServed);

} // namespace tavrin::test
