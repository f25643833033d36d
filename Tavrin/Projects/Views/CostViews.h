#pragma once

#include <QString>

class QWidget;

namespace tavrin {

class CostRadarStore;
class MainRegistry;

// The costs list's badge (the month's known total) and "Check Again", the window's cost scan
// at each showing, and the cost notes of the steering views.
void registerCostViews(MainRegistry& registry);

// A cost line for one item of the project's last cost report, without parent; nullptr when the
// report holds no such item. For the project page's cost section.
QWidget* makeCostLine(CostRadarStore& costs, const QString& path, const QString& itemId);

} // namespace tavrin
