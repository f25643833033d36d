#pragma once

// A fetched page as the plain text the AI and the vault read: the head's facts, an empty line,
// then the body without scripts, styles, tags and the common entities, on one line. Pure.

#include <QString>

namespace tavrin::PageText {

constexpr qsizetype maxCharacters = 8000;

// The facts (LinkPreview::headFacts) and the stripped body, at most maxCharacters.
QString pageText(const QString& html);
// HTML as one line of plain text.
QString strippedHTML(const QString& html);

} // namespace tavrin::PageText
