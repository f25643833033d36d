#pragma once

// Every process a test starts, directly or through the program, inherits a token of the test's in
// TAVRIN_TEST_RUNS. A guard process forked at the test's start waits for the test process to end,
// however it ends (a time-out's SIGKILL too), and then kills each process that still carries the
// token, so that no server, agent or helper outlives its test. A test started by another test adds
// its token to the inherited ones: its guard kills only its own processes, the outer guard both.

namespace tavrin::test::leftoverGuard {

// The environment variable that holds the tokens, separated by ':'.
inline constexpr char variable[] = "TAVRIN_TEST_RUNS";

// Adds this test's token to the environment and forks its guard. Called first in main, while
// the process has no thread of its own yet.
void start();

} // namespace tavrin::test::leftoverGuard
