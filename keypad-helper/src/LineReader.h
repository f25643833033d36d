#pragma once

// The line reader: standard input (or any descriptor) into the line queue until the input ends,
// cannot be read, holds a line that is not valid UTF-8, or the queue is closed; then it closes
// the queue, failing it with "input is not UTF-8" for such a line.

#include "keypad-helper/src/LineQueue.h"

namespace tavrin::keypad {

void readLines(int descriptor, LineQueue& queue);

} // namespace tavrin::keypad
