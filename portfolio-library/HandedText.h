#pragma once

// The cap on a text a person or an agent hands in as one field, at every door it enters by: a
// callout typed into a field, captured from the clipboard, sent from the phone or the watch (a
// remote order too), a callout, note or name an agent sends, and every other field that stores
// or sends what is typed (a goal, a to-do's note, a project's description, a mail draft, a
// message to a session, a prompt or a command); the callout database refuses a longer one too. A callout is a thought
// or a link, and the AI reads at most a few thousand characters of it: a longer text is refused whole, with a line
// saying so, rather than stored and carried through every list.

#include <QString>

namespace tavrin::handedText {

// In UTF-16 code units, as the text is held.
constexpr qsizetype maxLength = 64 * 1024;

inline bool fits(const QString& text)
{
    return text.size() <= maxLength;
}

// "52,428,800 characters, at most 65,536" for a text of `length` units.
QString tooLong(qsizetype length);

// A field's line for words it refused whole for their length, `outcome` saying what did not
// happen: "Not saved — too long (70,000 characters, at most 65,536). Your words are still here."
QString refusedWhole(const QString& outcome, qsizetype length);

} // namespace tavrin::handedText
