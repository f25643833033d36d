#pragma once

// What a machine's page says of it: reachability, disk and memory right now, what its security
// check reported, and the status line. Pure, so tested as tables.

#include "Tavrin/Hygiene/FleetMachine.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::FleetPageLines {

struct Line {
    QString text;
    std::optional<QString> note;
    bool operator==(const Line&) const = default;
};

QString when(const FleetMachine& machine, const QDateTime& now);
std::vector<Line> rightNow(const FleetMachine& machine);
std::vector<Line> security(const FleetMachine& machine);
QString origin(const QString& name);

} // namespace tavrin::FleetPageLines
