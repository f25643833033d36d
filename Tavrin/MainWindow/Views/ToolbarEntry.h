#pragma once

#include <QString>

#include <functional>

namespace tavrin {

// An action of the toolbar, standing before the window's own ones in the order registered.
struct ToolbarEntry {
    QString symbol;
    QString title;
    QString tip;
    std::function<void()> run;
};

} // namespace tavrin
