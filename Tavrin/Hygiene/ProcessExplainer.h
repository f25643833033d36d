#pragma once

// One plain sentence about what a busy process is, and whether the application may stop it,
// from its program name and command line alone, through an ordered table of rules: the first
// rule with a fragment in the lower-cased name and command line decides.

#include <QString>

#include <optional>

namespace tavrin::ProcessExplainer {

struct Explanation {
    QString what;
    bool stoppable = false;
    bool operator==(const Explanation&) const = default;
};

std::optional<Explanation> explain(const QString& name, const QString& command);

} // namespace tavrin::ProcessExplainer
