#pragma once

namespace tavrin {

// The family a scaled font is drawn in.
enum class FontDesign { standard, monospaced, rounded, serif };

} // namespace tavrin
