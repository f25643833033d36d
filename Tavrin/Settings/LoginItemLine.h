#pragma once

// The status line under "Open at Login": what the desktop makes of the user's choice.

#include "Tavrin/Platform/LoginItem.h"

#include <QString>

#include <optional>

namespace tavrin::loginItemLine {

enum class Kind {
    none,
    switchedOff, // wanted, but the desktop's startup settings skip the entry
    failed, // the last change of the switch did not work
    notThisBuild, // a development or test build: the choice is only stored
};

struct Line {
    Kind kind = Kind::none;
    QString text;

    bool operator==(const Line&) const = default;
};

// The first that applies: the desktop skips a wanted entry, the last change failed, a build
// other than the release build, else no line. `wanted` is the stored choice.
Line of(bool applies, LoginItem::Status status, bool wanted, const std::optional<QString>& error);

} // namespace tavrin::loginItemLine
