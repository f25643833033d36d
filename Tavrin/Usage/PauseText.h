#pragma once

// The lines of the save-and-pause section: one per agent whose signal is still active. Pure;
// times in the user's short style.

#include "Tavrin/Usage/LineText.h"
#include "Tavrin/Usage/PauseSignal.h"

#include <QDateTime>

#include <map>
#include <vector>

namespace tavrin::PauseText {

// "Claude Code: signal active since 14:05" with "until 16:05", Claude Code first; a signal
// counts while its end is later than `now`.
std::vector<LineText> activeLines(const std::map<PauseSignal::Tool, PauseSignal>& signals, const QDateTime& now);

} // namespace tavrin::PauseText
