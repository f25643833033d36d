#pragma once

// What an area's header of the This Computer list says of the area while it is folded: a
// colour, a one-line status and a short word. Pure functions of what the store holds, so that
// they are tested as tables.

#include "Tavrin/Hygiene/AgentRightsScan.h"
#include "Tavrin/Hygiene/Autostart.h"
#include "Tavrin/Hygiene/FleetStatus.h"
#include "Tavrin/Hygiene/FreigabenReport.h"
#include "Tavrin/MainWindow/MacLevel.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct MacAreaStatus {
    // grey: the secondary colour, for machines that want a look but are not in trouble.
    enum class Tint {
        green,
        orange,
        red,
        grey,
    };

    // The fullest volume: what is free of all it holds, and its level.
    struct Volume {
        qint64 free = 0;
        qint64 total = 0;
        MacLevel level = MacLevel::Ok;
    };

    struct SecurityInputs {
        std::optional<Freigaben::Report> freigaben;
        std::optional<AgentRights::Report> agentRights;
        std::optional<Autostart::Report> autostart;
        QDateTime now;
    };

    std::optional<Tint> tint; // none: the header has no mark and a grey word
    QString line;
    QString word; // empty: none

    bool operator==(const MacAreaStatus&) const = default;

    static Tint levelTint(MacLevel level);
    // Green, orange from 80 %, red from 95 %; the unrounded share decides.
    static Tint percentTint(double percent);

    // "Memory ok · CPU calm": calm and green only while memory is fine and the processors are.
    static MacAreaStatus load(MacLevel memoryPressure, bool cpuHigh);
    // From the percent of each tool's worst reading, where there is one.
    static MacAreaStatus limits(std::optional<double> claudeWorst, std::optional<double> codexWorst);
    // "41.2 GB free of 500 GB", with what the advice could free from 1 GB (decimal) up.
    static MacAreaStatus storage(const std::optional<Volume>& worst, qint64 adviceBytes);
    static MacAreaStatus security(const SecurityInputs& inputs);
    static MacAreaStatus machines(const FleetReport& fleet);
};

} // namespace tavrin
