#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tavrin {

// A tool page ("tool:" routes), shown full width.
struct MainToolEntry {
    QString symbol;
    QString tip; // the tooltip of its entry in the toolbar's Tools menu
    bool sidebarRow = false; // a row in the sidebar's Tools group
    bool toolsMenu = false; // an entry of the toolbar's Tools menu
    // A new page without parent; empty while the tool is still to come (the empty state shows).
    std::function<QWidget*()> page;
};

} // namespace tavrin
