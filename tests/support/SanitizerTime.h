#pragma once

// A sanitizer's build runs the program several times slower than the plain one (under
// ThreadSanitizer a quit the plain build ends within 2 s took up to 3.7 s, and a start at a load
// of 90 outran 30 s). A bound on time keeps the plain build's figure in the plain build and gives
// a sanitizer's build that figure's room.

namespace tavrin::test {

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline constexpr int sanitizerSlowdown = 4;
#else
inline constexpr int sanitizerSlowdown = 1;
#endif

// The room for `plainMs` of the plain build in this build.
constexpr int programRoomMs(int plainMs)
{
    return plainMs * sanitizerSlowdown;
}

} // namespace tavrin::test
