#pragma once

// Which release error screen covers a view whose boundary caught errors.

namespace tavrin::runapp {

enum class ReleaseScreenVariant {
    friendly,
    minimal,
    illustrated,
};

} // namespace tavrin::runapp
