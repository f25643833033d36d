#pragma once

// The topology nodes of one window: the window, each visible widget in it and each visible index
// of its item views (with its text in "text"; a main-window list row also with its key, route
// and quick verdict buttons), depth first in child order.

#include "HarniskRunApp/Bridge/UITopologyNode.h"

#include <vector>

class QWidget;

namespace tavrin::WidgetNodes {

// `id` names the window; its descendants' ids extend it.
void collect(QWidget* window, const QString& id, std::vector<UITopologyNode>& out);

} // namespace tavrin::WidgetNodes
