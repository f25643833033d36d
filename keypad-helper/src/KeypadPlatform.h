#pragma once

// What the helper runs on: the HID layer and a monotonic clock. The program links hidapi's;
// its test build links a fake keypad in its place.

#include "keypad-helper/Tastrel/HidLayer.h"
#include "keypad-helper/src/HelperLoop.h"

#include <memory>

namespace tavrin::keypad {

struct KeypadPlatform {
    std::unique_ptr<HidLayer> hid;
    HelperLoop::Clock clock;
};

KeypadPlatform openKeypadPlatform();

} // namespace tavrin::keypad
