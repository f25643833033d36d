#pragma once

// The status line's words for a write that failed, so that every feature reports one the same
// way: "⚠️ WHAT not saved (WHY)". WHAT names what the user would look for (a project and its
// change, or the file itself); WHY is the reason as the system gave it.

#include <QString>

namespace tavrin::statusText {

// "WHAT not saved (WHY)", or "WHAT not saved" without a reason: for a part of a longer line.
QString notSavedPhrase(const QString& what, const QString& why = {});
// "⚠️ " and the phrase: a whole status line.
QString notSaved(const QString& what, const QString& why = {});

} // namespace tavrin::statusText
