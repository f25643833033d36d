#pragma once

// The named colours the report's derivations choose; views turn them into the system colours.

namespace tavrin {

enum class ReportTint { green, orange, red, yellow, blue, purple, secondary };

} // namespace tavrin
