/*
 * The two factories differ only in direction: each makes a parentless widget with its layout
 * already installed, so the caller must give the widget a parent or delete it.
 */
#include "Tavrin/Projects/Views/BoxWidget.h"

#include <QWidget>

namespace tavrin {

namespace {

BoxWidget box(QBoxLayout::Direction direction, int spacing)
{
    auto* widget = new QWidget;
    auto* layout = new QBoxLayout(direction, widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return {widget, layout};
}

} // namespace

BoxWidget BoxWidget::column(int spacing)
{
    return box(QBoxLayout::TopToBottom, spacing);
}

BoxWidget BoxWidget::row(int spacing)
{
    return box(QBoxLayout::LeftToRight, spacing);
}

} // namespace tavrin
