#pragma once

// Text equality and order of the graph sync client: two texts are the same when their NFC
// forms are, and one orders before another by the Unicode scalars of its NFC form. The UTF-8
// of the NFC form serves as the key for both (UTF-8 byte order is scalar order).

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace tavrin::runapp::graphsync {

QByteArray orderKey(const QString& text);

// True when `text` is its own NFC form for certain: no unit at or above U+0300, where the
// combining marks start.
bool plainlyComposed(QStringView text);
// The NFC form of `text`: the same shared text when it is already in NFC for certain.
QString nfc(const QString& text);
// Negative, 0 or positive as `left` orders before, with or after `right` by their Unicode
// scalars (not their UTF-16 units, which put U+E000 to U+FFFF after the supplementary planes).
int compareScalars(QStringView left, QStringView right);
// `compareScalars` of the two texts' NFC forms, without a copy where a text is its own NFC form.
int compareCanonical(const QString& left, const QString& right);
// Two rows in state row order: by table, then key, each compared as `compareCanonical` does.
int compareRows(const QString& leftTable, const QString& leftKey, const QString& rightTable, const QString& rightKey);

} // namespace tavrin::runapp::graphsync
