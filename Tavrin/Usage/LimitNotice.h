#pragma once

#include <QString>

namespace tavrin::ClaudeUsage {

// The title and body of one notification about a usage limit.
struct LimitNotice {
    QString title;
    QString body;
    bool operator==(const LimitNotice&) const = default;
};

} // namespace tavrin::ClaudeUsage
