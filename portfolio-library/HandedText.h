#pragma once

// The cap on a text a person or an agent hands in as one field: a callout captured from the
// clipboard, a callout, note or name an agent sends. A callout is a thought or a link, and the
// AI reads at most a few thousand characters of it: a longer text is refused whole, with a line
// saying so, rather than stored and carried through every list.

#include <QString>

namespace tavrin::handedText {

// In UTF-16 code units, as the text is held.
constexpr qsizetype maxLength = 64 * 1024;

// "52,428,800 characters, at most 65,536" for a text of `length` units.
QString tooLong(qsizetype length);

} // namespace tavrin::handedText
