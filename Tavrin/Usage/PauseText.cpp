#include "Tavrin/Usage/PauseText.h"

#include "common/Formatters.h"

namespace tavrin::PauseText {

std::vector<LineText> activeLines(const std::map<PauseSignal::Tool, PauseSignal>& signals, const QDateTime& now)
{
    std::vector<LineText> lines;
    for (const PauseSignal::Tool tool : PauseSignal::allTools) {
        const auto found = signals.find(tool);
        if (found == signals.end() || found->second.until <= now)
            continue;
        lines.push_back({PauseSignal::displayName(tool) + QStringLiteral(": signal active since ")
                             + formatters::shortTime(found->second.at),
                         QStringLiteral("until ") + formatters::shortTime(found->second.until)});
    }
    return lines;
}

} // namespace tavrin::PauseText
