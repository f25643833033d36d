#pragma once

// The texts and choices of the mission tab, derived from the runner's mission and the project:
// the state's pill, the header's second line, the run confirmation, the footer's buttons and
// the live line's turn count.

#include "Tavrin/Missions/WorkRunNotice.h"
#include "Tavrin/ReadModel/RepoOwnership.h"
#include "Tavrin/Records/Mission.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct DimensionScore;

namespace MissionTabText {

enum class Tone { blue, orange, yellow, green, red, secondary };

struct PillLook {
    QString word;
    Tone tone = Tone::secondary;
    bool operator==(const PillLook&) const = default;
};

PillLook pill(Mission::State state);

// "project · dimension", leaving out whichever is missing.
QString subtitle(const std::optional<QString>& projectName, const std::optional<QString>& dimensionLabel);
// The label of the report's dimension with the mission's key; the key itself when the report
// has no such dimension (or none at all); absent when the mission names no dimension.
std::optional<QString> dimensionLabel(const Mission& mission,
                                      const std::optional<std::vector<DimensionScore>>& dimensions);

// What the run confirmation needs to know of the project and the settings.
struct RunFacts {
    QString displayName;
    QString path;
    RepoOrigin origin = RepoOrigin::Local;
    bool isFork = false;
    QString aiProvider;
    bool subscriptionFallback = false;
    bool resume = false;
};
WorkRunNotice runNotice(const RunFacts& facts);

enum class Button {
    cancel,
    inBackground,
    discard,
    startMission,
    stateCheck,
    resume,
    measureAgain,
    close,
    generateNew,
};

struct FooterButton {
    Button button;
    bool prominent = false;
    bool enabled = true;
    bool isDefault = false;
    bool operator==(const FooterButton&) const = default;
};

// The footer's buttons, left to right, for the runner's mission.
std::vector<FooterButton> footer(Mission::State state, bool driving, bool needsStateCheck, bool hasProject);
QString buttonText(Button button);

// "Turns 7/20".
QString turns(qint64 turnsUsed);
// The line under the plan review banner's title.
QString reviewLine(qsizetype steps);

} // namespace MissionTabText
} // namespace tavrin
