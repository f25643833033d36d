/*
 * Builds the lines by walking allTools rather than the map, so the order is the one of that array.
 */
#include "Tavrin/Usage/PauseText.h"

#include "common/Formatters.h"

namespace tavrin::PauseText {

std::vector<ActiveLine> activeLines(const std::map<PauseSignal::Tool, PauseSignal>& signals, const QDateTime& now)
{
    std::vector<ActiveLine> lines;
    for (const PauseSignal::Tool tool : PauseSignal::allTools) {
        const auto found = signals.find(tool);
        // The end itself no longer counts: a signal until 16:05 gives no line at 16:05.
        if (found == signals.end() || found->second.until <= now)
            continue;
        const QString name = PauseSignal::displayName(tool);
        lines.push_back({QStringLiteral("signal:") + name,
                         {name + QStringLiteral(": signal active since ") + formatters::shortTime(found->second.at),
                          QStringLiteral("until ") + formatters::shortTime(found->second.until)}});
    }
    return lines;
}

} // namespace tavrin::PauseText
