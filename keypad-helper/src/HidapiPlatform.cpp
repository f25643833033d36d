// The program's platform: hidapi's hidraw backend and the steady clock.

#include "keypad-helper/Tastrel/HidapiLayer.h"
#include "keypad-helper/src/KeypadPlatform.h"

namespace tavrin::keypad {

KeypadPlatform openKeypadPlatform()
{
    return {std::make_unique<HidapiLayer>(), [] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now().time_since_epoch());
            }};
}

} // namespace tavrin::keypad
