/*
 * Turns one raw report into at most one event. Length and prefix are checked first; screen keys
 * are then computed from their code, while buttons and dials are looked up in the table. An
 * unknown code gives nothing.
 */
#include "keypad-helper/src/InputReport.h"

namespace tavrin::keypad {

namespace {

// Byte 10 is the last one examined, so a report needs 11.
constexpr int minimumLength = 11;

struct Code {
    unsigned char code;
    const char* kind;
    int index;
    const char* gesture;
    // True where state 0 means a release to be ignored.
    bool pressOnly;
};

// The dials' press codes do not follow the dial order; their turn codes do.
constexpr Code codes[] = {
    {0x25, "button", 0, "press", true}, {0x30, "button", 1, "press", true}, {0x31, "button", 2, "press", true},
    {0x35, "dial", 0, "press", true},   {0x33, "dial", 1, "press", true},   {0x34, "dial", 2, "press", true},
    {0x50, "dial", 0, "left", false},   {0x51, "dial", 0, "right", false},  {0x90, "dial", 1, "left", false},
    {0x91, "dial", 1, "right", false},  {0x60, "dial", 2, "left", false},   {0x61, "dial", 2, "right", false},
};

} // namespace

std::optional<InputEvent> report(const unsigned char* bytes, int count)
{
    if (count < minimumLength || bytes[0] != 'A' || bytes[1] != 'C' || bytes[2] != 'K')
        return std::nullopt;
    const unsigned char code = bytes[9];
    const bool pressed = bytes[10] != 0;
    // Code 0x03 with a non-zero state gives "lcd", index 2.
    if (code >= 0x01 && code <= 0x06)
        return pressed ? std::optional(InputEvent{QStringLiteral("lcd"), code - 1, QStringLiteral("press")})
                       : std::nullopt;
    for (const Code& row : codes) {
        if (row.code != code)
            continue;
        // 0x33 with state 0 stops here, while 0x91 with state 0 still gives dial 1 "right".
        if (row.pressOnly && !pressed)
            return std::nullopt;
        return InputEvent{QString::fromLatin1(row.kind), row.index, QString::fromLatin1(row.gesture)};
    }
    return std::nullopt;
}

} // namespace tavrin::keypad
