#pragma once

// How a live action finds the element a wanted text names: each element's names are compared
// with the text after the same normalising (case, white space, " (selected)"), the closest fit
// wins, and ties go to actionable, then smaller, then earlier elements.

#include <QList>
#include <QRectF>
#include <QStringList>

#include <optional>

namespace tavrin::quillon {

// An element as the matching sees it: its names in order (empty ones keep their places), its
// kind and its frame in content coordinates.
struct QVNMatchable {
    QStringList names;
    QString tag;
    QRectF frame;

    // The first non-empty name.
    QString display() const;
};

namespace textMatch {

QString normalized(const QString& text);
// The normalised text with "l" read as "i" and "0" as "o", the usual misreadings of recognition.
QString loose(const QString& text);
// A tag that names something to act on: not "text", "image" or "header".
bool isActionable(const QString& tag);
// Whether a name may be a part of the wanted text (a field named "Address" for "the address
// field"), or must hold all of it: a tap presses only what it named, never a heading or a
// button whose name is a word of the text.
enum class Reading { partOfText, wholeText };

// 0 exact, 1 a name contains the text, 2 the text contains a name of three or more characters
// (partOfText only; or the first two names joined by ": " equal it: 0), 3 equal in the loose
// form; none: no match.
std::optional<int> score(const QString& wanted, const QStringList& names, Reading reading = Reading::partOfText);
// The index of the best match in `candidates`, or none.
std::optional<qsizetype> best(const QString& wanted, const QList<QVNMatchable>& candidates,
                              Reading reading = Reading::partOfText);

} // namespace textMatch

} // namespace tavrin::quillon
