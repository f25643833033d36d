#pragma once

// The characters a name may hold that show nothing of themselves, or turn or hide the text
// around them: a folder called "\u202Eahpla" must not read as "alpha", nor "alpha" followed by
// a soft hyphen or a tag character pass for a second "alpha". Wherever a name from the disk is
// shown, these are written as "\uXXXX" ("\UXXXXXXXX" beyond the first plane), visibly.

#include <QString>

namespace tavrin::hiddenCharacters {

// Decided by Unicode property, as the system's ICU reads it: controls (Cc), format characters
// (Cf: direction marks, zero-width characters, tags, the soft hyphen …), line and paragraph
// separators (Zl, Zp), lone surrogates (Cs), every default-ignorable code point (variation
// selectors, Hangul fillers, the combining grapheme joiner, the unassigned code points reserved
// as ignorable), and the symbols drawn as a blank (the braille blank, the null notehead).
bool isHidden(char32_t c);
// The code point at `at` in `text` (a lone surrogate as itself), `at` moved past it.
char32_t nextCodePoint(const QString& text, qsizetype& at);
// Whether `text` holds a hidden character.
bool holdsHidden(const QString& text);
// `text` with every hidden character written as its escape; `text` itself when it holds none.
QString visible(const QString& text);
// The escape that stands for `c`: "\uXXXX", or "\UXXXXXXXX" above U+FFFF, upper-case hex
// digits, so that no digit after it can be read as its own.
QString escape(char32_t c);

} // namespace tavrin::hiddenCharacters
