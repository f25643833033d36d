#pragma once

// The question asked before works go to the removal queue: what goes, what the user loses and
// what comes back by itself, a warning for what is in use, and the total on the button.

#include "Tavrin/DevSpace/FreeWork.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct FreeConfirm final {
    QString question;
    // The item lines, a blank line, then the notes.
    QString message;
    QString confirm;
    // Something of it counts as in use.
    bool critical = false;

    // None for no works: nothing is asked then.
    static std::optional<FreeConfirm> of(const std::vector<FreeWork>& works);
    // The sentence of what removing a developer item of that kind costs.
    static QString consequence(DevSpace::Kind kind);
};

} // namespace tavrin
