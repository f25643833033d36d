#pragma once

// Whether the application's state calls for a situational hint, and the values for its text:
// dev servers still running, a tight disk with space to win back in dormant projects, a coding
// agent's limit at 80 % or more. Any other situation never holds.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/RunningSnapshot.h"

#include <QMap>
#include <QString>

#include <optional>

namespace tavrin {

class WibbeltStore;

namespace HelpSituation {

struct Inputs {
    std::optional<Abraeumer::Snapshot> running;
    // The disk watch's report; none before a volume was measured.
    std::optional<PanelStorage> disk;
    std::optional<ClaudeUsage::Limits> claudeLimits;
    std::optional<ClaudeUsage::Limits> codexLimits;

    // What the attached slices know now; a slice not attached knows nothing.
    static Inputs ofStore(const WibbeltStore& store);
};

std::optional<QMap<QString, QString>> values(const QString& situation, const Inputs& inputs);

} // namespace HelpSituation

} // namespace tavrin
