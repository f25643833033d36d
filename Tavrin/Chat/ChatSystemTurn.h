#pragma once

// The assistant's system turn (its persona, its rules and the portfolio it knows) and the
// header line that sums up that knowledge. Pure.

#include <QString>

namespace tavrin::chatSystemTurn {

// The configured persona name trimmed; "Zorvan" when that leaves nothing.
QString personaName(const QString& configured);
QString text(const QString& persona, qsizetype localCount, const QString& table, qsizetype remoteCount,
             const QString& remote);
// "42 local · 17 remote"
QString knowledgeLine(qsizetype localCount, qsizetype remoteCount);

} // namespace tavrin::chatSystemTurn
