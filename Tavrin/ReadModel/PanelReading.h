#pragma once

// What the tray panel shows of the features that own it, beside the steering rows, the callouts
// and the running work it reads elsewhere in the read model: the disk watch's report and the
// removals under way (DevSpace), what the storage advice could free (Disk), whether the
// maintenance holds its runs back and has a fresh report (Maintenance), the processors' load
// (Hygiene), the agents' limits (Usage), the next goal (Goals), what Today holds (Doorman) and
// the help's tip (Help). Each is a PanelPart its owner fills.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/ReadModel/PanelPart.h"

#include <QString>

#include <optional>

namespace tavrin {

class WibbeltStore;

// A volume's level as the disk watch counts it.
enum class PanelLevel { ok, tight, critical };

struct PanelVolume {
    QString name;
    qint64 free = 0;
    qint64 total = 0;
    PanelLevel level = PanelLevel::ok;

    bool operator==(const PanelVolume&) const = default;
};

// The disk watch's last report: its level (the worst volume's; none without a volume), its
// worst volume (the most severe level, the least free space) and what the parked projects'
// build leftovers that nothing holds would give back now.
struct PanelStorage {
    std::optional<PanelLevel> level;
    std::optional<PanelVolume> worst;
    qint64 reclaimable = 0;

    bool operator==(const PanelStorage&) const = default;
};

struct PanelMaintenance {
    bool underLoad = false; // the runs wait for the machine's sake
    bool freshReport = false; // a fresh weekly digest, or quarterly alerts

    bool operator==(const PanelMaintenance&) const = default;
};

struct PanelLimits {
    std::optional<ClaudeUsage::Limits> claude;
    std::optional<ClaudeUsage::Limits> codex;
};

// The Goals gauge: how many open goals are overdue; else the next open goal, its text cut for
// the row, its status ("10 days left"), the share of its time gone (none when due is not after
// set) and whether it is near (three days or fewer).
struct PanelGoal {
    struct Next {
        QString text;
        QString status;
        std::optional<double> share;
        bool near = false;

        bool operator==(const Next&) const = default;
    };
    qsizetype overdue = 0;
    std::optional<Next> next;
    // The last write of the goals failed: what is counted is in memory only.
    bool unsaved = false;

    bool operator==(const PanelGoal&) const = default;
};

// What the card counts of Today: the day's steering questions and overdue goals, and whether
// Today shows more (a project to finish or to let go, a look-alike).
struct PanelToday {
    qsizetype count = 0;
    bool more = false;

    bool operator==(const PanelToday&) const = default;
};

// The help's tip for the situation: the feature it leads to, its text and its action. Opening
// the feature's place and hiding the tip are the help's requests.
struct PanelTip {
    QString feature;
    QString text;
    QString action;

    bool operator==(const PanelTip&) const = default;
};

struct PanelReading {
    PanelPart<PanelStorage> storage;
    PanelPart<qsizetype> openRemovals;
    PanelPart<qint64> adviceBytes;
    PanelPart<PanelMaintenance> maintenance;
    PanelPart<std::optional<double>> cpuShare;
    PanelPart<PanelLimits> limits;
    PanelPart<PanelGoal> goal;
    // Today also reads the steering rows: its watch calls after a change of the goals or the
    // look-alikes, and a reader follows the rows through their own watch.
    PanelPart<PanelToday> today;
    // The tip also reads the running work, the disk report and the limits: its watch calls after
    // a change of the help's progress (a feature discovered, a tip hidden), and a reader follows
    // the others through their own parts.
    PanelPart<std::optional<PanelTip>> tip;
};

// The parts through the store; every part empty while no owner has filled one.
const PanelReading& panelReading(const WibbeltStore& store);

} // namespace tavrin
