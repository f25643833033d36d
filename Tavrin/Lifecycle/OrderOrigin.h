#pragma once

// Where a project's repository comes from, as far as acting on it from outside cares: a foreign
// one (a fork, someone else's, or one whose origin cannot be told) is never changed from the
// phone nor sent to the idea service.

#include <QString>

namespace tavrin {

struct OrderOrigin {
    bool foreign = true;
    QString label; // "own", "local", "a fork", "someone else’s repo", "a repo of unclear origin"

    bool operator==(const OrderOrigin&) const = default;
};

} // namespace tavrin
