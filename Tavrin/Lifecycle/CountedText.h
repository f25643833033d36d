#pragma once

// "1 star", "2 stars": a count and its noun, the plural only when the count is not 1.

#include <QString>

namespace tavrin {

QString countedText(qint64 count, const QString& singular, const QString& plural);

} // namespace tavrin
