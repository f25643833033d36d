#pragma once

// The texts of the resets section of the limit pages: the early reset the store found for a
// tool, the free resets still to use and the expiry the picker starts at. Pure.

#include "Tavrin/Config/SavedReset.h"
#include "Tavrin/Usage/LimitResets.h"
#include "Tavrin/Usage/LineText.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tavrin::ResetsText {

// "Reset early 3 hours ago" with what dropped and the next regular reset; absent when the tool
// had no early reset.
std::optional<LineText> earlyLine(const std::map<QString, LimitResets::Event>& events, const QString& tool,
                                  const QDateTime& now);
// "Free full reset, valid until Mon, Jan 5 23:00" with "3 days left".
LineText savedLine(const SavedReset& reset, const QDateTime& now);
// A line of the list of free resets still to use: the reset's line and which reset "Mark Used"
// marks; the key ("reset:<UUID>") names it across updates.
struct SavedRow {
    QString key;
    QUuid reset;
    LineText line;
    bool operator==(const SavedRow&) const = default;
};
// The resets' lines in their order.
std::vector<SavedRow> savedRows(const std::vector<SavedReset>& resets, const QDateTime& now);
// Where the expiry picker starts: 23:00 local time on the day 30 days from `now`; `now` itself
// when that time does not exist on that day.
QDateTime defaultUntil(const QDateTime& now);
// Whether the section offers the Claude usage settings page: Claude's, with a reset to apply.
bool offersClaudeUsage(const QString& tool, qsizetype liveResets);
// The paragraph below the picker.
QString explanation(const QString& tool);

} // namespace tavrin::ResetsText
