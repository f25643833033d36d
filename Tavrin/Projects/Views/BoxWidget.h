#pragma once

// A widget that holds one box layout without margins. Rows and columns of texts get a widget
// of their own rather than a layout nested in another: a label that changes its size (a new
// text size when it comes on screen) then re-lays its own box, where a nested layout keeps the
// height it measured before and cuts the label.

#include <QBoxLayout>

class QWidget;

namespace tavrin {

struct BoxWidget {
    QWidget* widget;
    QBoxLayout* layout;

    static BoxWidget column(int spacing);
    static BoxWidget row(int spacing);
};

} // namespace tavrin
