#pragma once

namespace tavrin::quillon {

// Whether the tester interface (tester button, reporting entries, tester handle) may show.
enum class QVNAccess { hidden, ready };

} // namespace tavrin::quillon
