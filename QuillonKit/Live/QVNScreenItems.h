#pragma once

// What the screen reader makes of the items it found: the short, ordered list a person would
// read ("texts" of a live snapshot), and the recognised lines the accessibility walk missed.

#include "QuillonKit/Live/QVNScreenItem.h"

#include <QJsonArray>
#include <QList>

namespace tavrin::quillon::screenItems {

// Drops a text that repeats a control's text at its place, the kit's own items, empty and
// zero-sized ones and repeats; masks secure texts; sorts in reading order (rows by rounded y,
// then x) and keeps the first `limit` as {"tag", "text", "x", "y"}.
QJsonArray normalize(const QList<QVNScreenItem>& items, int limit);

// The recognised lines with a letter or digit that neither contain a known text nor are
// contained in one, ignoring case; all such lines when nothing is known.
QList<QVNScreenItem> missing(const QList<QVNScreenItem>& recognised, const QList<QVNScreenItem>& known);

// Rounds to the nearest whole number, halves away from zero.
qint64 rounded(double value);

} // namespace tavrin::quillon::screenItems
