#pragma once

// One keypad input as the helper reports it: kind "lcd", "button" or "dial", the index within
// the kind, and gesture "press", "left" or "right".

#include <QString>

namespace tavrin::keypad {

struct InputEvent {
    QString kind;
    int index = 0;
    QString gesture;

    bool operator==(const InputEvent&) const = default;
};

} // namespace tavrin::keypad
