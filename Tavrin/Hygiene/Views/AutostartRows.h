#pragma once

// What the Autostart page shows of what starts on its own: its status and summary lines and
// its groups (new lately, program gone, dormant projects, unusual places, the rest), each entry
// once, with its detail line. Pure, so tested as tables.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Hygiene/Autostart.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::AutostartRows {

inline const QString showFile = QStringLiteral("Show File");
inline const QString turnOff = QStringLiteral("Turn Off…");
inline const QString turnOn = QStringLiteral("Turn On");

struct Question {
    QString message;
    QString detail;
};
// What turning `job` off does, asked before it is done.
Question turnOffQuestion(const Autostart::Job& job, const QString& home);

std::optional<QString> meta(const std::optional<Autostart::Report>& report);
// Timing, scope, project, added date and program, joined with " · ".
QString detail(const Autostart::Job& job, const QString& home);
// Rows keyed by each entry's file; section rows between the groups.
std::vector<ListRow> rows(const std::optional<Autostart::Report>& report, const QString& home, const QDateTime& now);

} // namespace tavrin::AutostartRows
