#pragma once

// The machine's own areas of the This Computer list: the load rows (memory, processor), the
// security rows (app permissions,
// agent permissions, autostart, then the firewall, the disk's encryption and the system's
// protections once a permission report exists) and the fleet rows (each other machine, then
// the control room). Pure, so tested as tables.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Hygiene/AgentRightsScan.h"
#include "Tavrin/Hygiene/Autostart.h"
#include "Tavrin/Hygiene/FleetStatus.h"
#include "Tavrin/Hygiene/FreigabenReport.h"
#include "Tavrin/MainWindow/MacLevel.h"

#include <QDateTime>
#include <QUrl>

#include <optional>
#include <vector>

namespace tavrin::MacRows {

struct LoadInputs {
    MacLevel memoryPressure = MacLevel::Ok;
    bool underLoad = false; // the background service holds its runs back
    bool loadIsHigh = false; // the processors busy for long enough
    bool cpuHigh = false; // their last reading at or above the line the gauge calls "high"
};

// The memory row ("mac:memory") and the processor row ("mac:cpu") of the "Load" area, their
// trailing words in their level's colour.
std::vector<ListRow> load(const LoadInputs& inputs);

struct SecurityInputs {
    std::optional<Freigaben::Report> freigaben;
    bool scanning = false;
    std::optional<AgentRights::Report> agentRights;
    std::optional<Autostart::Report> autostart;
    QDateTime now;
};

// Rows routed to their pages ("sec:…"); the status rows are keyed "pane:<address>", whose
// action opens it.
std::vector<ListRow> security(const SecurityInputs& inputs);
// The app permissions row's subtitle.
QString summary(const Freigaben::Report& report);

inline const QString leitstandKey = QStringLiteral("leitstand");
inline const QString openPane = QStringLiteral("Open Settings");
inline const QString openLeitstand = QStringLiteral("Open ↗");
// One row per machine ("fleet:<name>"), then the control room's; nothing without a report.
std::vector<ListRow> fleet(const std::optional<FleetReport>& report);

} // namespace tavrin::MacRows
