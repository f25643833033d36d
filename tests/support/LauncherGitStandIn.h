#pragma once

// A `git` stand-in in the test's own HOME (~/.local/bin, which the program's tool locator searches
// before /usr/bin and the tests' own runs through PATH never reach): it runs the real git only for
// a run the git launcher (common/GitRequest) built, known by the settings only the launcher gives
// every run (`--no-pager -C FOLDER` first, GIT_ALLOW_PROTOCOL=none, GIT_OPTIONAL_LOCKS=0,
// core.hooksPath=/dev/null), and `git --version`, which reads no repository. Any other run fails
// (status 97) and is recorded, so that every test that makes the program run git checks each of
// its call sites, however it names git; the shared test main fails the test on a record.

#include <QString>

namespace tavrin::test::launcherGit {

// Puts the stand-in into `home` (when PATH holds a real git), recording into the folder `records`.
void standIn(const QString& home, const QString& records);

// The git a test hands the program when it narrows the tool path to a folder of its own: the
// stand-in where there is one, else the real git.
QString git();

// Prints each run recorded in `records` and returns how many there were.
int printRefusedRuns(const QString& records);

} // namespace tavrin::test::launcherGit
