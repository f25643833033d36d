#pragma once

// How the callout lists and pages word one callout: its type's label and symbol, its route,
// the subtitle of its row and the small signs at the row's end. Pure.

#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::CalloutText {

// "Idea", "Problem", …; empty without a type.
QString typeLabel(const std::optional<ZurufType>& type);
// The symbol name the type menu shows beside the label.
QString typeSymbol(ZurufType type);
// "find:" and the id as upper-case UUID text: the main window's selection of the callout.
QString route(const QUuid& id);

// A callout younger than this without a title is still being prepared.
inline constexpr qint64 preparingSeconds = 600;
bool beingPrepared(const Find& find, const QDateTime& now);

// Type label, the place (only when `place` is given), then the summary or text cut to 120
// characters; the capture time stands alone when nothing else is there. Joined with " · ".
QString rowSubtitle(const Find& find, const std::optional<QString>& place);

// Words refused at the door for their length (past the cap on handed texts): "Not captured —
// too long (2,096,900 characters, at most 65,536)".
QString notCapturedTooLong(const QString& words);

// A callout's words as a row or its page shows them. Words stored before the cap, or by another
// program, can run to megabytes, which no label lays out in time: past so many characters a row
// or a page shows their start and "…", and the page a line saying how much it left out.
inline constexpr qsizetype rowCharacters = 300;
inline constexpr qsizetype pageCharacters = 10000;
QString rowWords(const QString& words);
QString pageWords(const QString& words);
// "Only the first 10,000 of its 2,000,000 characters are shown."; absent for words shown whole.
std::optional<QString> leftOutLine(const QString& words);

// When a callout was captured, abbreviated: "Mar 10, 2026 at 2:15 PM".
QString captureTime(const QDateTime& moment);

// The signs at a row's end: a place, a photo, still being prepared (or, `notPrepared`, that its
// preparation failed); space-separated.
QString rowSigns(const Find& find, const QDateTime& now, bool notPrepared = false);
// Their tooltip words, in the same order.
QString rowSignsTip(const Find& find, const QDateTime& now, bool notPrepared = false);

} // namespace tavrin::CalloutText
