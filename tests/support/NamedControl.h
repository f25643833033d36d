#pragma once

// For the views' tests: a control below `pane` found by the name a user or assistive technology
// knows it by: a button's text (a switch whose text wraps beside it keeps the text as its name),
// any other control's accessible name.

#include <QAbstractButton>
#include <QWidget>

#include <type_traits>

namespace tavrin::test {

template <typename Widget>
Widget* namedControl(const QWidget& pane, const QString& text)
{
    for (Widget* widget : pane.findChildren<Widget*>()) {
        if constexpr (std::is_base_of_v<QAbstractButton, Widget>) {
            if (widget->text() == text || (widget->text().isEmpty() && widget->accessibleName() == text))
                return widget;
        } else if (widget->accessibleName() == text) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace tavrin::test
