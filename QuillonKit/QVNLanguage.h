#pragma once

// The two languages the kit's texts are written in. A host pins one through the tester overlay.

namespace tavrin::quillon {

enum class QVNLanguage { de, en };

} // namespace tavrin::quillon
