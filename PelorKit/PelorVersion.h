#pragma once

// Dotted release versions, compared number by number: 1.10 is later than 1.9, 2.0 and 2.0.0 are
// one version, and a piece that is not a number (0-beta, rc1) counts as 0.

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace tavrin::PelorVersion {

// less: `first` is the earlier version.
std::strong_ordering compare(const QString& first, const QString& second);

// A decimal whole number of 64 bits with an optional leading "+" or "-" and nothing else.
std::optional<qint64> wholeNumber(QStringView text);

} // namespace tavrin::PelorVersion
