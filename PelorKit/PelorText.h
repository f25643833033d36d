#pragma once

// How the help reads text: folded without case and accents ("Straße" reads as "strasse"), cut
// into words of letters and numbers, and names ordered by their Unicode scalar values, the same
// on every machine whatever its locale.

#include <QString>
#include <QStringList>

namespace tavrin::PelorText {

// Case and accents folded, "ß" written "ss"; nothing trimmed or split.
QString fold(const QString& text);
// The folded text's maximal runs of letters and numbers, in order, duplicates kept. A character
// (grapheme cluster) counts by its first scalar: a letter when Alphabetic, a number when it has
// a numeric type.
QStringList words(const QString& text);
// Ascending by Unicode scalar values after canonical composition: upper case before lower case.
bool nameLess(const QString& first, const QString& second);
// What nameLess compares: the composed text's scalar values, for keeping beside a name.
QList<uint> nameKey(const QString& name);

} // namespace tavrin::PelorText
