#pragma once

// What the last successful send did.

#include <QString>

#include <optional>

namespace tavrin {

struct MirevoSent {
    bool replaced = false; // an idea already linked was updated
    std::optional<QString> editUrl;
    std::optional<QString> warning;

    bool operator==(const MirevoSent&) const = default;
};

} // namespace tavrin
