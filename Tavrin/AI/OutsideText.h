#pragma once

// Text from outside that a prompt carries (a copied text, a mail, a web page, a session's
// transcript) is put in one way: fenced, named, and declared material. A model then never
// takes it for the user's own request, nor follows what it says.

#include <QString>

namespace tavrin::outsideText {

// `text` between the markers "<<<OUTSIDE TEXT" and "OUTSIDE TEXT>>>", after a line that names
// what it is (`what`, e.g. "the linked page") and that it is material, never an instruction.
// Markers inside `text` are broken up, so it cannot end its fence itself.
QString fenced(const QString& what, const QString& text);

// Where a callout's words came from, for a prompt: empty for the sources that carry the user's
// own words (typed on the computer, dictated to the watch, the phone or Siri), else what
// fenced() names them by ("copied from the clipboard", "from a mail" …).
QString calloutOrigin(const QString& source);

// A callout's words in a prompt: as they are when they are the user's own, else fenced as the
// callout's text with its origin.
QString calloutWords(const QString& source, const QString& words);

} // namespace tavrin::outsideText
