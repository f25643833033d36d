#pragma once

// The command-line questions: "Tavrin --status NAME" and "Tavrin --open-decisions" ask the
// running instance over the session bus and print its sentence.

#include <optional>

namespace tavrin::IntentCommand {

// When the arguments ask one of the questions: asks it, prints the answer (or why there is
// none on standard error) and gives the exit status, 0 for an answer. Absent for any other
// command line. Needs no display; builds its own QCoreApplication.
std::optional<int> run(int argc, char** argv);

} // namespace tavrin::IntentCommand
