#pragma once

// The status line's words for a failure, so that every feature reports one the same way: the
// mark "⚠️ " before the text, and for a write "⚠️ WHAT not saved (WHY)". WHAT names what the user
// would look for (a project and its change, or the file itself); WHY is the reason as the system
// gave it. This is the one place that writes the mark.

#include <QString>

namespace tavrin::statusText {

// "⚠️ " and the text: a failure as the status line (or a part of a longer line) shows it.
QString failure(const QString& text);

// "WHAT not saved (WHY)", or "WHAT not saved" without a reason: for a part of a longer line.
QString notSavedPhrase(const QString& what, const QString& why = {});
// "⚠️ " and the phrase: a whole status line.
QString notSaved(const QString& what, const QString& why = {});

} // namespace tavrin::statusText
