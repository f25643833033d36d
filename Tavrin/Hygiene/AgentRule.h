#pragma once

// One permission rule that a coding agent was given ("Bash(git push:*)", "Edit(~/notes/**)"),
// rated by what it lets the agent do without asking: nothing to point out, risky (deletes,
// publishes, changes the system, reaches other machines) or far-reaching (anything of a kind).
// Pure functions of the rule's text.

#include <QString>

#include <utility>

namespace tavrin::AgentRights {

// Ordered: a higher level is worse.
enum class Level { normal = 0, riskant = 1, weit = 2 };

struct Rule {
    QString text; // as written in the settings, untrimmed; for a setting, its short label
    Level level = Level::normal;
    QString why; // empty for normal
    bool operator==(const Rule&) const = default;
};

// "common", "risky" or "allows everything": how a level is named wherever a rule is shown.
QString label(Level level);

// Spaces and tabs off both ends; a line break stays part of the text.
QString trimmedBlanks(const QString& text);

// The rating of one allow rule.
Rule classify(const QString& rule);
// The rating of a Bash rule's command pattern.
std::pair<Level, QString> bash(const QString& pattern);

} // namespace tavrin::AgentRights
