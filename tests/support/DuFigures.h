#pragma once

// GNU du's own figures, the yardstick for the in-process walks: `du -0 -x -B1 ARGS -- PATHS`, read
// as bytes by the raw path of each NUL-ended record.

#include <QStringList>

#include <map>
#include <string>

namespace tavrin::test {

using DuFigures = std::map<std::string, qint64>;

DuFigures duFigures(const QStringList& arguments, const QStringList& paths);

} // namespace tavrin::test
