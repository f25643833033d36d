// brummholt-n3: owns the N3 keypad for Tavrin, which starts it with standard input and output on
// pipes. Key images arrive as JSON lines; presses, buttons and dial turns leave as JSON lines.

#include "keypad-helper/src/HelperMain.h"

int main()
{
    return tavrin::keypad::helperMain(tavrin::keypad::openKeypadPlatform());
}
