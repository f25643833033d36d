#pragma once

// Small pieces the cockpit's cards share: the header row of a symbol and a headline, and a
// card (a Panel) standing alone in a widget of the given object name.

#include <QColor>
#include <QString>

#include <optional>

class QWidget;
class QHBoxLayout;

namespace tavrin {

class Panel;

namespace CockpitParts {

// A symbol (in `color`, else the secondary tone) 6 points before a headline.
QHBoxLayout* headerRow(const QString& symbol, const QString& title, const std::optional<QColor>& color,
                       QWidget* parent);
// Lays a new Panel into `host` edge to edge and returns it.
Panel* panelIn(QWidget* host);

} // namespace CockpitParts

} // namespace tavrin
