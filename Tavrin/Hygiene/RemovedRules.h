#pragma once

// What taking rules out of an agent's settings file did: how many went, and how many other
// names (hard links) the file had. The file is replaced by a new one, so those names still hold
// the old text, the removed rules with it.

#include <QString>

namespace tavrin::AgentRights {

struct RemovedRules {
    int count = 0;
    int otherNames = 0;

    // "1 other name of the settings file (a hard link) still holds the rules", for `names` > 0.
    static QString otherNamesNote(int names);
    bool operator==(const RemovedRules&) const = default;
};

} // namespace tavrin::AgentRights
