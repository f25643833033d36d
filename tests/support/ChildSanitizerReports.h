#pragma once

// A sanitizer's report in any process a test starts, directly or through the program (which may
// only see a child end with status 66 and turn that into an error message no test reads), fails
// the test. The children's sanitizers write their reports into a folder of the test's (log_path,
// which the children inherit through ASAN_, LSAN_, TSAN_ and UBSAN_OPTIONS); the test process's
// own reports stay on its standard error, and end it with the sanitizer's status as before. As
// the test process ends, every report found there is printed and the test fails.

#include <QString>

namespace tavrin::test::childSanitizerReports {

// Points the sanitizers of every child started from now on at files in `folder`, which it makes.
void collectIn(const QString& folder);

// Prints the reports found in `folder` to standard error (the first 64 KiB of each) and returns
// how many there were.
int printFound(const QString& folder);

} // namespace tavrin::test::childSanitizerReports
