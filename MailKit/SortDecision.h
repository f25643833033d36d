#pragma once

#include "MailKit/Art.h"

#include <QString>

#include <optional>

namespace tavrin::mail {

// Where the sort rules put one mail: a sort kind, or none when it stays in the Inbox, and the
// reason the owner reads either way.
struct SortDecision final {
    std::optional<Art> art;
    QString grund;

    bool operator==(const SortDecision&) const = default;
};

} // namespace tavrin::mail
