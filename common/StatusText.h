#pragma once

// The status line's words for a failure, so that every feature reports one the same way: the
// mark "⚠️ " before the text, and for a write "⚠️ WHAT not saved (WHY)". WHAT names what the user
// would look for (a project and its change, or the file itself); WHY is the reason as the system
// gave it. This is the one place that writes the marks: the failure's "⚠️ " and the success's
// "✅ ", drawn from a status entry's severity, the plain caution sign "⚠", the tick "✓" and the
// hourglass "⏳".

#include "common/StatusEntry.h"

#include <QString>

namespace tavrin::statusText {

// The failure's mark alone, for a sign beside other signs.
QString failureMark();
// "⚠️ " and the text: a failure as the status line (or a part of a longer line) shows it.
QString failure(const QString& text);
// The caution sign "⚠" in its plain (text) form, for a warning inside a list, a chip or a
// checklist: no failure, and unlike the failure's mark it is drawn in the line's own colour.
QString cautionMark();
// "⚠ " and the text.
QString caution(const QString& text);
// The success's mark alone, for a sign after the words ("… ready ✅").
QString successMark();
// "✅ " and the text: a success as the status line (or a log line) shows it.
QString success(const QString& text);
// The tick "✓" of a step done or a thing in place (a captured screenshot, a removal that went),
// quieter than the success's mark: it is drawn in the line's own colour.
QString doneMark();
// "✓ " and the text.
QString done(const QString& text);
// "✓ " and the text when `ok`, else the caution sign and the text: one line of a run's tally.
QString outcome(bool ok, const QString& text);
// The hourglass "⏳" of what is under way or waits (a measurement, a callout being prepared).
QString waitingMark();
// "⏳ " and the text.
QString waiting(const QString& text);

// "WHAT not saved (WHY)", or "WHAT not saved" without a reason: for a part of a longer line.
QString notSavedPhrase(const QString& what, const QString& why = {});
// "⚠️ " and the phrase: a whole status line.
QString notSaved(const QString& what, const QString& why = {});

// The entry as the status line draws it: its text after the mark of its severity (none for
// information).
QString shown(const StatusEntry& entry);

} // namespace tavrin::statusText
