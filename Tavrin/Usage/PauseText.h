#pragma once

// The lines of the save-and-pause section: one per agent whose signal is still active. Pure;
// times in the user's short style.

#include "Tavrin/Usage/LineText.h"
#include "Tavrin/Usage/PauseSignal.h"

#include <QDateTime>

#include <map>
#include <vector>

namespace tavrin::PauseText {

// One line with the key that names it across updates ("signal:" and the agent's name).
struct ActiveLine {
    QString key;
    LineText line;
    bool operator==(const ActiveLine&) const = default;
};

// "Claude Code: signal active since 14:05" with "until 16:05", Claude Code first; a signal
// counts while its end is later than `now`.
std::vector<ActiveLine> activeLines(const std::map<PauseSignal::Tool, PauseSignal>& signals, const QDateTime& now);

} // namespace tavrin::PauseText
