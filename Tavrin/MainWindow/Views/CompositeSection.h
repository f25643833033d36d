#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tavrin {

// A part a feature adds to a composite page; the page shows the sections in ascending order.
struct CompositeSection {
    int order = 0;
    // A new widget without parent for the page's parameter (a project's id as text); nullptr
    // when the feature has nothing to show there.
    std::function<QWidget*(const QString& parameter)> make;
};

} // namespace tavrin
