#pragma once

// What the help view shows, worked out without a display: the question as searched, the
// features still to discover in the order the compass offers them, the chart's count and the
// chips' tooltips, the logbook's dates and which entries offer "Show Me".

#include "PelorKit/PelorLibrary.h"

#include <QSet>
#include <QString>

#include <vector>

namespace tavrin::PelorHelpText {

using Feature = PelorRegister::Feature;

inline constexpr qsizetype resultLimit = 8;
inline constexpr qsizetype discoveryRows = 4;

QString placeholder();
// The question without spaces and tabs at either end; line breaks stay.
QString question(const QString& typed);
// The features not discovered yet: new ones first, each group by name (scalar values), the
// register's order where both agree.
std::vector<Feature> undiscovered(const PelorLibrary& library, const QSet<QString>& discovered);
// The line above the discovery rows: an invitation, or the note that everything is known.
QString discoveryLine(const PelorLibrary& library, const QSet<QString>& discovered);
QString noMatchLine(const PelorLibrary& library);
// The register's features the set names; ids of no feature do not count.
qsizetype discoveredCount(const PelorLibrary& library, const QSet<QString>& discovered);
QString chartHeader(qsizetype found, qsizetype total);
QString chipTooltip(const Feature& feature, bool found);
// "2026-11-07" as "Nov 7, 2026"; any other text unchanged.
QString displayDate(const QString& date);
// An entry offers "Show Me" when the register has its feature and it was not removed.
bool offersShowMe(const PelorLibrary& library, const PelorRelease::Entry& entry);

} // namespace tavrin::PelorHelpText
