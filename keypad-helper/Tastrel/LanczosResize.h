#pragma once

// Resizing with the Lanczos filter of window 3, separable: rows first, then columns. When
// shrinking, the filter is widened by the scale so that every source pixel contributes. The
// aspect ratio is not kept. Channels are filtered independently (alpha as a plain channel).

#include <QImage>

namespace tavrin::keypad {

// `picture` at exactly width × height, as Format_RGBA8888 (colours not premultiplied).
QImage lanczosResize(const QImage& picture, int width, int height);

} // namespace tavrin::keypad
