#pragma once

// Small building blocks of the lifecycle views: styled labels and rows.

#include "Tavrin/DesignKit/TextStyle.h"

#include <QLabel>
#include <QString>
#include <QWidget>

namespace tavrin::lifecycleViews {

// A label in one of the app's text styles; `secondary` greys it.
QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent, bool secondary = false);

} // namespace tavrin::lifecycleViews
