#pragma once

// The rules of the display's settings pane that are not drawing: which blocks may move where,
// which projects the "Set Focus" menu offers, and the preview's lines drawn from the merge
// variables. Pure.

#include "Tavrin/Display/Trmnl/TrmnlBlock.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin::TrmnlPaneRules {

// A movable block trades places only with a movable neighbour; the fixed blocks never move.
bool canMove(const std::vector<TrmnlBlock>& order, TrmnlBlock block, int offset);
// The order with the block moved, or unchanged when it cannot move.
std::vector<TrmnlBlock> moved(std::vector<TrmnlBlock> order, TrmnlBlock block, int offset);

// The In Progress rows not in Focus whose name holds `search` (case ignored), by name, at most 30.
std::vector<SteeringItem> focusCandidates(const std::vector<SteeringItem>& inProgress, const QStringList& focusPaths,
                                          const QString& search);

struct Preview {
    std::optional<QString> focus; // "Focus: …"
    std::optional<QString> nextUp; // "Next Up: …", line breaks as " · "
    std::optional<QString> limits; // "Claude 42% · Codex — · Storage —"
    std::vector<std::pair<QString, QString>> sections; // title, value
    bool operator==(const Preview&) const = default;
};
Preview preview(const QMap<QString, QString>& fields);

} // namespace tavrin::TrmnlPaneRules
