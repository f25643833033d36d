#pragma once

// How one key shows an image: its size, how the picture is turned and mirrored for the key's
// screen, and how it is encoded.

namespace tavrin::keypad {

// Turns clockwise.
enum class KeyImageRotation { Deg0, Deg90, Deg180, Deg270 };
// Both: left and right swapped, then top and bottom.
enum class KeyImageMirror { None, Horizontal, Vertical, Both };
// Jpeg: quality 90. None: no bytes at all.
enum class KeyImageEncoding { None, Bmp, Jpeg };

struct KeyImageFormat {
    int width = 0;
    int height = 0;
    KeyImageRotation rotation = KeyImageRotation::Deg0;
    KeyImageMirror mirror = KeyImageMirror::None;
    KeyImageEncoding encoding = KeyImageEncoding::None;
};

// The N3's six screen keys: 60 × 60, mounted a quarter turn off.
inline constexpr KeyImageFormat n3KeyFormat{60, 60, KeyImageRotation::Deg90, KeyImageMirror::None,
                                            KeyImageEncoding::Jpeg};

} // namespace tavrin::keypad
