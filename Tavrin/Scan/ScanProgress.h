#pragma once

// What the scan progress page shows of the store's scan state: its title, the share done with
// its caption and percentage, and the colour of the bar and of each log line.

#include "Tavrin/Store/ScanMode.h"

#include <QString>

namespace tavrin::scanProgress {

// completed / total; 0 while nothing is counted.
double fraction(qint64 completed, qint64 total);
// "66%": the share cut (not rounded) to a whole percent.
QString percent(qint64 completed, qint64 total);
// "3 / 10 projects".
QString caption(qint64 completed, qint64 total);
QString title(ScanMode mode);
// The bar turns green past nine tenths.
bool barIsGreen(qint64 completed, qint64 total);

enum class LineTone { failure, success, plain };
// A line of the log at the error level is a failure, else one with "✅" a success.
LineTone lineTone(const QString& line);

} // namespace tavrin::scanProgress
