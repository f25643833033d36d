#pragma once

// The characters a name may hold that show nothing of themselves, or turn or hide the text
// around them: a folder called "\u202Eahpla" must not read as "alpha". Wherever a name from
// the disk is shown, these are written as "\uXXXX", visibly.

#include <QString>

namespace tavrin::hiddenCharacters {

// C0, DEL and C1 controls, the line and paragraph separators, and the marks that turn or hide
// text: the Arabic letter mark, the zero-width characters and direction marks, the
// embeddings, overrides and isolates, and the byte-order mark.
bool isHidden(char32_t c);
// `text` with every hidden character written as "\uXXXX" (upper-case hex digits).
QString visible(const QString& text);
// The "\uXXXX" that stands for `c`.
QString escape(char32_t c);

} // namespace tavrin::hiddenCharacters
