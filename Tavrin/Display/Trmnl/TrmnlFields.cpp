/*
 * Builds the complete set of texts for the display from the preferences and the gathered inputs.
 * build first seeds every key with an empty string, then fills the blocks that are visible, so a
 * hidden block leaves its keys empty. The movable blocks are first narrowed to two slots, and
 * goals and to-dos are written before the section values that copy them. Likewise the agenda comes
 * before the quote, which appears only when the agenda text is empty. The same moment and calendar
 * are passed to all the helpers that work with time, so the texts of one build agree with each
 * other.
 */
#include "Tavrin/Display/Trmnl/TrmnlFields.h"

#include "Tavrin/Display/AgendaText.h"
#include "Tavrin/Display/DisplayQuotes.h"
#include "Tavrin/Display/FocusSelection.h"
#include "Tavrin/Display/Trmnl/TrmnlLayout.h"
#include "Tavrin/ReadModel/NameOrder.h"
#include "common/Formatters.h"
#include "common/Text.h"

#include <algorithm>
#include <cmath>

namespace tavrin::TrmnlFields {

namespace {

const QString dash = QStringLiteral("—");
const QString unavailable = QStringLiteral("unavailable");

// A fixed locale keeps month names and AM/PM in English whatever the system language; the locale
// given to build reaches only the agenda line.
QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// The English date forms of the interface, on the given calendar's wall clock.
QString dateAndTime(const QDateTime& moment, const LocalCalendar& calendar)
{
    // The quotes keep "at" literal, since Qt would otherwise read the letter a as an AM/PM marker.
    // With AP present, h counts in twelve hours: 14:07 becomes 2:07 PM.
    return english().toString(moment.toTimeZone(calendar.zone), QStringLiteral("MMM d, yyyy 'at' h:mm AP"));
}

QString dateOnly(const QDateTime& moment, const LocalCalendar& calendar)
{
    return english().toString(moment.toTimeZone(calendar.zone), QStringLiteral("MMM d, yyyy"));
}

// Counts graphemes, so a combined character is never cut in half. A name of 15 stays whole; one of
// 16 becomes its first 14 and the ellipsis, 15 in all.
QString focusName(const QString& name)
{
    return text::graphemeCount(name) <= 15 ? name : text::graphemePrefix(name, 14) + u'…';
}

// The first matching state wins: a disabled service hides any notices, and notices take precedence
// over a fresh weekly report.
QString reportLine(const DisplayInputs& inputs)
{
    if (!inputs.maintenanceEnabled)
        return QStringLiteral("Service off");
    if (inputs.quarterlyAlerts > 0)
        return QString::number(inputs.quarterlyAlerts) + QStringLiteral(" notices");
    return inputs.weeklyDigestFresh ? QStringLiteral("Weekly report") : QStringLiteral("No recent report");
}

// Discreet mode is tested first, so an empty list then reads "0 open" and not "No open goals". The
// count covers all goals, while the listing stops at five, in the order given, one per line.
QString goalsText(const DisplayInputs& inputs, bool discreet, const LocalCalendar& calendar)
{
    if (discreet)
        return QString::number(inputs.openGoals.size()) + QStringLiteral(" open");
    if (inputs.openGoals.empty())
        return QStringLiteral("No open goals");
    QStringList lines;
    for (std::size_t i = 0; i < inputs.openGoals.size() && i < 5; ++i) {
        const DisplayGoal& goal = inputs.openGoals[i];
        // The text is cut at 70 graphemes without an ellipsis.
        lines << text::graphemePrefix(goal.text, 70) + QStringLiteral(" · ") + dateOnly(goal.due, calendar);
    }
    return lines.join(u'\n');
}

QString todosText(const DisplayInputs& inputs, bool discreet, const LocalCalendar& calendar)
{
    if (discreet)
        return QString::number(inputs.openTodos.size()) + QStringLiteral(" open");
    if (inputs.openTodos.empty())
        return QStringLiteral("No open to-dos");
    QStringList lines;
    for (std::size_t i = 0; i < inputs.openTodos.size() && i < 5; ++i) {
        const DisplayTodo& todo = inputs.openTodos[i];
        QString line = text::graphemePrefix(todo.text, 60);
        // The due date is optional here, unlike a goal's; without one the line ends after the
        // text.
        if (todo.due)
            line += QStringLiteral(" · ") + dateOnly(*todo.due, calendar);
        lines << line;
    }
    return lines.join(u'\n');
}

QString paceLabel(int level)
{
    static const QStringList labels = {QStringLiteral("Use more"), QStringLiteral("On track"),
                                       QStringLiteral("Ease off"), QStringLiteral("Brake")};
    // value() returns an empty string for a level outside 0 to 3, where indexing would be out of
    // range.
    return labels.value(level);
}

void fillPace(Fields& fields, const QString& tool, const QString& prefix,
              const std::optional<ClaudeUsage::Limits>& limits, const DisplayInputs& inputs, const QDateTime& now)
{
    // Leaving early keeps both pace keys at the empty strings build gave them. The same happens
    // when the pace function returns nothing.
    if (!limits || !inputs.pace)
        return;
    if (const std::optional<DisplayPace> pace = inputs.pace(tool, *limits, now)) {
        fields[prefix + QStringLiteral("_pace")] = paceLabel(pace->level);
        fields[prefix + QStringLiteral("_pace_detail")] = pace->text;
    }
}

void fillMac(Fields& fields, const DisplayInputs& inputs, const QDateTime& now, const std::optional<LimitPair>& limits,
             const LocalCalendar& calendar)
{
    // A given pair replaces the stored limits for both tools. If only its first half is set, Codex
    // shows as unavailable and does not fall back to its stored limits.
    const std::optional<ClaudeUsage::Limits> claude = limits ? limits->first : inputs.storedClaudeLimits;
    const std::optional<ClaudeUsage::Limits> codex = limits ? limits->second : inputs.storedCodexLimits;
    // build has already inserted both keys, so taking the two references adds nothing to the map;
    // limitTexts' pair is then assigned through them.
    std::tie(fields[QStringLiteral("claude")], fields[QStringLiteral("claude_detail")]) = limitTexts(claude, now,
                                                                                                     calendar);
    std::tie(fields[QStringLiteral("codex")], fields[QStringLiteral("codex_detail")]) = limitTexts(codex, now,
                                                                                                   calendar);
    fillPace(fields, QStringLiteral("Claude"), QStringLiteral("claude"), claude, inputs, now);
    fillPace(fields, QStringLiteral("Codex"), QStringLiteral("codex"), codex, inputs, now);
    // Without a volume the storage keys show the same dash and word as a missing usage limit. This
    // return must stay after the usage and pace fields, which don't depend on the volume.
    if (!inputs.homeVolume) {
        fields[QStringLiteral("storage")] = dash;
        fields[QStringLiteral("storage_detail")] = unavailable;
        return;
    }
    const qint64 free = inputs.homeVolume->free;
    fields[QStringLiteral("storage")] = free == 0 ? QStringLiteral("0 B") : formatters::byteCount(free);
    fields[QStringLiteral("storage_detail")] = inputs.homeVolume->name + QStringLiteral(" free");
}

void fillFocus(Fields& fields, const TrmnlPreferences& prefs, const DisplayInputs& inputs)
{
    // The selection is made even in discreet mode, because the count shown there is the number of
    // selected projects, not of all candidates.
    const std::vector<SteeringItem> shown = FocusSelection::select(inputs.pinned, prefs.automaticFocusOn(),
                                                                   inputs.inProgress, inputs.activePaths);
    // Tested before the empty case, so a discreet display with nothing selected reads "0 projects"
    // and not "No focus".
    if (prefs.discreet.contains(TrmnlBlock::focus)) {
        fields[QStringLiteral("focus")] = QString::number(shown.size()) + QStringLiteral(" projects");
    } else if (shown.empty()) {
        fields[QStringLiteral("focus")] = QStringLiteral("No focus");
    } else {
        QStringList names;
        for (const SteeringItem& row : shown)
            names << focusName(row.name);
        fields[QStringLiteral("focus")] = names.join(QStringLiteral(" · "));
    }
    if (inputs.pinned.empty())
        fields[QStringLiteral("focus_mode")] = QStringLiteral("AUTOMATIC");
    else
        fields[QStringLiteral("focus_mode")] = prefs.automaticFocusOn() ? QStringLiteral("PINNED + AUTO")
                                                                        : QStringLiteral("PINNED");
}

// Takes the first two visible movable blocks in the user's order. With today, focus, goals, report
// and today hidden, the slots are goals and report, since focus has a fixed place. Fewer than two
// may remain, and the later sections then stay empty.
std::vector<TrmnlBlock> slotBlocks(const TrmnlPreferences& prefs)
{
    std::vector<TrmnlBlock> slots;
    for (TrmnlBlock block : prefs.order)
        if (!prefs.hidden.contains(block) && !TrmnlBlocks::fixedPlace(block) && slots.size() < 2)
            slots.push_back(block);
    return slots;
}

QString summaryOf(TrmnlBlock block, const TrmnlPreferences& prefs, const DisplayInputs& inputs, const QDateTime& now)
{
    const bool discreet = prefs.discreet.contains(block);
    switch (block) {
    case TrmnlBlock::sessions:
        return TrmnlLayout::summary(inputs.waitingSessions.size(), QStringLiteral("waiting"), inputs.waitingSessions,
                                    discreet);
    case TrmnlBlock::today: {
        QStringList texts;
        for (const DisplayTodo& todo : inputs.dueTodos)
            texts << todo.text;
        // The summary gets the full count and all the texts; how many of them appear is left to
        // TrmnlLayout.
        return TrmnlLayout::summary(texts.size(), QStringLiteral("due"), texts, discreet);
    }
    case TrmnlBlock::decisions: {
        // Comes before the discreet summary, so the missing folders are reported in either mode.
        if (inputs.watchedFoldersEmpty)
            return QStringLiteral("No watched folders");
        QStringList names;
        for (const SteeringItem& row : openDecisions(inputs.steeringItems, now))
            names << row.name;
        return TrmnlLayout::summary(names.size(), QStringLiteral("open"), names, discreet);
    }
    case TrmnlBlock::report:
        return reportLine(inputs);
    // Goals and to-dos never come here, because build copies their finished texts; the other
    // blocks have fixed places and never take a slot.
    default:
        return {};
    }
}

void fillClock(Fields& fields, const QDateTime& now, const LocalCalendar& calendar)
{
    const QTime time = now.toTimeZone(calendar.zone).time();
    // An invalid time would report -1 for its parts, so it is drawn as twelve o'clock.
    const int hour = time.isValid() ? time.hour() : 0;
    const int minute = time.isValid() ? time.minute() : 0;
    // Angles are in whole degrees: 30 for an hour and half a degree for a minute, rounded down. At
    // 15:31 the hour hand stands at 3 * 30 + 15 = 105 and the minute hand at 186.
    fields[QStringLiteral("hour_angle")] = QString::number((hour % 12) * 30 + minute / 2);
    fields[QStringLiteral("minute_angle")] = QString::number(minute * 6);
}

} // namespace

// build seeds its result from this list, so a key written there must also be listed here to be
// present when its block is hidden.
const QStringList& keys()
{
    static const QStringList all = {QStringLiteral("updated"),        QStringLiteral("mode"),
                                    QStringLiteral("title1"),         QStringLiteral("title2"),
                                    QStringLiteral("title3"),         QStringLiteral("title4"),
                                    QStringLiteral("value1"),         QStringLiteral("value2"),
                                    QStringLiteral("value3"),         QStringLiteral("value4"),
                                    QStringLiteral("focus"),          QStringLiteral("focus_mode"),
                                    QStringLiteral("goals"),          QStringLiteral("todos"),
                                    QStringLiteral("claude"),         QStringLiteral("claude_detail"),
                                    QStringLiteral("codex"),          QStringLiteral("codex_detail"),
                                    QStringLiteral("storage"),        QStringLiteral("storage_detail"),
                                    QStringLiteral("claude_pace"),    QStringLiteral("claude_pace_detail"),
                                    QStringLiteral("codex_pace"),     QStringLiteral("codex_pace_detail"),
                                    QStringLiteral("agenda"),         QStringLiteral("quote"),
                                    QStringLiteral("quote_by"),       QStringLiteral("section1_title"),
                                    QStringLiteral("section1_value"), QStringLiteral("section2_title"),
                                    QStringLiteral("section2_value"), QStringLiteral("hour_angle"),
                                    QStringLiteral("minute_angle")};
    return all;
}

std::vector<SteeringItem> openDecisions(const std::vector<SteeringItem>& rows, const QDateTime& now)
{
    std::vector<SteeringItem> open;
    // An older decision excludes the row outright; otherwise it needs either no decision at all or
    // a review that is due.
    for (const SteeringItem& row : rows)
        if (!row.legacyDecided && (!row.decision || row.reviewDue(now)))
            open.push_back(row);
    // Each criterion decides only when the two rows differ in it, which keeps the comparison a
    // valid ordering. The moment is the one used for the selection, so a row can't change its
    // state between the two steps. Rows equal in everything keep their input order.
    std::stable_sort(open.begin(), open.end(), [&now](const SteeringItem& a, const SteeringItem& b) {
        const bool aDue = a.reviewDue(now);
        const bool bDue = b.reviewDue(now);
        if (aDue != bDue)
            return aDue;
        const bool aOpen = a.isOpen(now);
        const bool bOpen = b.isOpen(now);
        if (aOpen != bOpen)
            return aOpen;
        return nameOrder::before(a.name, b.name);
    });
    return open;
}

std::pair<QString, QString> limitTexts(const std::optional<ClaudeUsage::Limits>& limits, const QDateTime& now,
                                       const LocalCalendar& calendar)
{
    const std::optional<ClaudeUsage::Reading> worst = limits ? limits->worst() : std::nullopt;
    // A window that resets exactly now already counts as past, as its percentage no longer
    // applies. The finite check is needed beside the bound because NaN is never greater than 1e9
    // and would slip through.
    if (!worst || !(worst->resetsAt > now) || !std::isfinite(worst->percent) || std::abs(worst->percent) > 1e9)
        return {dash, unavailable};
    const QString window = worst->window == ClaudeUsage::Window::fiveHour ? QStringLiteral("5 h")
                                                                          : QStringLiteral("week");
    return {ClaudeUsage::wholePercent(worst->percent) + u'%',
            window + QStringLiteral(" · resets ") + dateAndTime(worst->resetsAt, calendar)};
}

Fields build(const TrmnlPreferences& prefs, const DisplayInputs& inputs, const QDateTime& now,
             const std::optional<LimitPair>& limits, const std::optional<std::vector<AgendaItem>>& agenda,
             const LocalCalendar& calendar, const QLocale& locale)
{
    Fields fields;
    // Every key exists from here on, so the steps below need to touch only what they show.
    for (const QString& key : keys())
        fields.insert(key, QString());
    fields[QStringLiteral("updated")] = dateAndTime(now, calendar);
    fields[QStringLiteral("mode")] = QStringLiteral("Live data");
    const std::vector<TrmnlBlock> slots = slotBlocks(prefs);
    // Being visible isn't enough for goals and to-dos: one that is third in the order gets no
    // slot, and its key stays empty.
    const auto inSlot = [&slots](TrmnlBlock block) {
        return std::find(slots.begin(), slots.end(), block) != slots.end();
    };
    if (!prefs.hidden.contains(TrmnlBlock::focus))
        fillFocus(fields, prefs, inputs);
    if (inSlot(TrmnlBlock::goals))
        fields[QStringLiteral("goals")] = goalsText(inputs, prefs.discreet.contains(TrmnlBlock::goals), calendar);
    if (inSlot(TrmnlBlock::todos))
        fields[QStringLiteral("todos")] = todosText(inputs, prefs.discreet.contains(TrmnlBlock::todos), calendar);
    if (!prefs.hidden.contains(TrmnlBlock::mac))
        fillMac(fields, inputs, now, limits, calendar);
    if (!prefs.hidden.contains(TrmnlBlock::agenda) && agenda && !agenda->empty())
        fields[QStringLiteral("agenda")] = AgendaText::line(*agenda, prefs.discreet.contains(TrmnlBlock::agenda), now,
                                                            calendar, locale);
    // Tests the finished text, not the agenda's setting, so the quote also steps in when the
    // agenda is hidden, absent or without appointments. It must therefore run after the agenda is
    // filled.
    if (!prefs.hidden.contains(TrmnlBlock::quote) && fields.value(QStringLiteral("agenda")).isEmpty()) {
        const DisplayQuotes::Quote& quote = DisplayQuotes::current(now);
        fields[QStringLiteral("quote")] = quote.text;
        fields[QStringLiteral("quote_by")] = quote.author;
    }
    // Slots count from 0 and keys from 1. With goals and sessions in the slots, section1_title is
    // "GOALS" and section1_value repeats the goals text, while section2_value holds the summary of
    // waiting sessions.
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const QString prefix = QStringLiteral("section") + QString::number(slot + 1);
        const TrmnlBlock block = slots[slot];
        fields[prefix + QStringLiteral("_title")] = TrmnlBlocks::title(block).toUpper();
        if (block == TrmnlBlock::goals)
            fields[prefix + QStringLiteral("_value")] = fields.value(QStringLiteral("goals"));
        else if (block == TrmnlBlock::todos)
            fields[prefix + QStringLiteral("_value")] = fields.value(QStringLiteral("todos"));
        else
            fields[prefix + QStringLiteral("_value")] = summaryOf(block, prefs, inputs, now);
    }
    // The clock belongs to no block, so it is filled whatever is hidden.
    fillClock(fields, now, calendar);
    return fields;
}

} // namespace tavrin::TrmnlFields
