#pragma once

// The helper's entry: starts the line reader on standard input and runs the loop. A failure
// writes one error line and exits with status 1 at once; the end of standard input returns 0.
// A line that cannot be written to standard output ends the program with status 2, no line.

#include "keypad-helper/src/KeypadPlatform.h"

namespace tavrin::keypad {

int helperMain(KeypadPlatform platform);

} // namespace tavrin::keypad
