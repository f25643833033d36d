#pragma once

// The coding agent that works a mission, with the path of its program.

#include <QString>

namespace tavrin {

struct MissionBackend {
    enum class Kind { claude, codex };

    Kind kind = Kind::claude;
    QString path;

    // "Claude" or "Codex", as the live line names the agent.
    QString displayName() const { return kind == Kind::claude ? QStringLiteral("Claude") : QStringLiteral("Codex"); }
};

} // namespace tavrin
