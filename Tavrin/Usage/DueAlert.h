#pragma once

#include "Tavrin/AI/ClaudeUsage.h"

#include <QString>

namespace tavrin::ClaudeUsage {

// A threshold notice that has not been sent yet: the reading, the threshold it reached
// (80 or 95) and the key under which it is remembered as sent.
struct DueAlert {
    Reading reading;
    double threshold = 0;
    QString key;
    bool operator==(const DueAlert&) const = default;
};

} // namespace tavrin::ClaudeUsage
