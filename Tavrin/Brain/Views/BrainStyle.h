#pragma once

// What a brain node looks like in the list and the inspector: its colour and its status word,
// by kind and, for a project, by verdict. Pure.

#include "Tavrin/Brain/BrainGraph.h"

#include <QColor>
#include <QString>

namespace tavrin::BrainStyle {

QColor color(const BrainGraph::Node& node);
// "Theme", "Technology", "Idea", or a project's verdict word ("Undecided" without one).
QString status(const BrainGraph::Node& node);
// "Project", "Idea", "Theme", "Technology".
QString kindName(BrainGraph::NodeKind kind);

} // namespace tavrin::BrainStyle
