#pragma once

// The doorman's open look-alike matches as the other features read them: a new project that
// resembles an older one and has been neither decided nor dismissed since. The doorman keeps them
// and fills this part; a reader never reaches its slice.

#include "Tavrin/ReadModel/DoormanMatch.h"

#include <QObject>

#include <functional>
#include <vector>

namespace tavrin {

class LookAlikes {
public:
    // The open matches, best first.
    virtual std::vector<Doorman::Match> doormanOpen() const = 0;
    // Calls `changed` after each change of the matches (a check begun or ended, a merge, a
    // dismissal), as long as `context` lives.
    virtual void watchMatches(QObject* context, std::function<void()> changed) const = 0;

protected:
    LookAlikes() = default;
    ~LookAlikes() = default;
    LookAlikes(const LookAlikes&) = default;
    LookAlikes& operator=(const LookAlikes&) = default;
};

} // namespace tavrin
