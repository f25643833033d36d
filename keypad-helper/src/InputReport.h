#pragma once

// The keypad's input report: "ACK", six bytes not examined, the event code (byte 9) and the
// state (byte 10, 0 released). Releases of keys, buttons and dial presses give nothing; dial
// turns count in either state.

#include "keypad-helper/src/InputEvent.h"

#include <optional>

namespace tavrin::keypad {

std::optional<InputEvent> report(const unsigned char* bytes, int count);

} // namespace tavrin::keypad
