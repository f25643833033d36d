/*
 * Turns the agents' readings and token summary into list rows, without reading a store or a clock:
 * all it needs, the time included, comes in through Inputs. rows() takes the worst reading of each
 * tool, and that one reading decides the row's title, mark and share. The thresholds of 80 and 95
 * stand in levelColour(), limitRow() and limitTitle() alike and must change together.
 */
#include "Tavrin/Usage/Views/MachineListRows.h"

#include "Tavrin/MainWindow/Views/ShellPalette.h"
#include "common/Formatters.h"

namespace tavrin::MachineListRows {

namespace {

using ClaudeUsage::Reading;
using ClaudeUsage::Window;

QString shortWindow(Window window)
{
    return window == Window::fiveHour ? QStringLiteral("5 h") : QStringLiteral("week");
}

// Green, orange from 80 %, red from 95 %: the unrounded share decides.
QColor levelColour(double percent)
{
    if (percent >= 95)
        return shellPalette::red();
    return percent >= 80 ? shellPalette::orange() : shellPalette::green();
}

QString percentText(double percent)
{
    return ClaudeUsage::wholePercent(percent) + u'%';
}

// "Week: 61% used, free from Mon 09:00".
QString oneWindow(const Reading& reading, const QDateTime& now)
{
    return ClaudeUsage::windowLabel(reading.window) + QStringLiteral(": ") + percentText(reading.percent)
        + QStringLiteral(" used, free from ") + formatters::resetLabel(reading.resetsAt, now);
}

// Without a reading the row has only its title and subtitle, with neither a coloured mark nor a
// share at its end.
ListRow limitRow(const QString& tool, const QString& route, const std::optional<Reading>& worst,
                 const QString& subtitle)
{
    ListRow row = ListRow::item(route, limitTitle(tool, worst), subtitle,
                                worst ? std::optional(RowMark::status(levelColour(worst->percent))) : std::nullopt,
                                route);
    if (worst) {
        row.trailing = percentText(worst->percent);
        // The alert replaces the tint: 96 sets the alert and no tint, 85 an orange tint, 40 a
        // green one, in step with the mark's colour.
        row.trailingAlert = worst->percent >= 95;
        if (!row.trailingAlert)
            row.trailingTint = worst->percent >= 80 ? ListRow::TrailingTint::orange : ListRow::TrailingTint::green;
    }
    return row;
}

ListRow tokensRow(const std::optional<ClaudeUsage::Summary>& summary)
{
    QString subtitle = QStringLiteral("Counting…");
    if (summary) {
        subtitle = QStringLiteral("last 5 h ") + formatters::tokenCount(summary->lastFiveHours.counted());
        // Names the first project as the one with the most tokens, so it relies on the summary's
        // order. The check for an empty list must come first, as front() needs an element.
        if (!summary->byProject.empty())
            subtitle += QStringLiteral(" · most: ") + summary->byProject.front().name;
    }
    const QString route = QStringLiteral("claude:tokens");
    ListRow row = ListRow::item(route, QStringLiteral("Claude tokens today"), subtitle, std::nullopt, route);
    if (summary)
        row.trailing = formatters::tokenCount(summary->today.counted());
    return row;
}

} // namespace

QString limitTitle(const QString& tool, const std::optional<Reading>& worst)
{
    // The higher threshold is tested first, since 95 passes both tests: 96 is "almost reached", 80
    // "getting tight" and 79.9 plain "limits".
    if (worst && worst->percent >= 95)
        return tool + QStringLiteral(" limit almost reached");
    if (worst && worst->percent >= 80)
        return tool + QStringLiteral(" limit getting tight");
    return tool + QStringLiteral(" limits");
}

QString claudeSubtitle(const std::optional<ClaudeUsage::Limits>& limits, const QDateTime& now)
{
    // Also catches limits that hold no readings, so the worst reading taken further down has
    // something to choose from.
    if (!limits || limits->readings.empty())
        return QStringLiteral("No values yet — one click shows where they come from.");
    if (limits->readings.size() == 1)
        return oneWindow(limits->readings.front(), now);
    QStringList parts;
    for (const Reading& reading : limits->readings)
        parts << shortWindow(reading.window) + u' ' + percentText(reading.percent);
    // With 40 for the five hours and 61 for the week, the week being the worst, the line reads "5
    // h 40% · week 61% — week free from Mon 09:00".
    const Reading worst = *limits->worst();
    return parts.join(QStringLiteral(" · ")) + QStringLiteral(" — ") + shortWindow(worst.window)
        + QStringLiteral(" free from ") + formatters::resetLabel(worst.resetsAt, now);
}

std::vector<ListRow> rows(const Inputs& inputs)
{
    std::vector<ListRow> rows;
    const std::optional<Reading> claude = inputs.claudeLimits ? inputs.claudeLimits->worst() : std::nullopt;
    rows.push_back(limitRow(QStringLiteral("Claude"), QStringLiteral("claude:limits"), claude,
                            claudeSubtitle(inputs.claudeLimits, inputs.now)));
    // Holds nothing both when Codex has no limits and when they have no worst reading; in either
    // case the row is left out.
    if (const std::optional<Reading> codex = inputs.codexLimits ? inputs.codexLimits->worst() : std::nullopt)
        rows.push_back(
            limitRow(QStringLiteral("Codex"), QStringLiteral("codex:limits"), codex, oneWindow(*codex, inputs.now)));
    rows.push_back(tokensRow(inputs.claudeTokens));
    return rows;
}

} // namespace tavrin::MachineListRows
