#pragma once

// One element read from the host window, by the accessibility walk or by text recognition: its
// kind ("text", "textfield", "button", "link", "image", "slider"), what it says, and its place in
// content coordinates (points from the window's top-left corner, y growing downwards).

#include <QString>

namespace tavrin::quillon {

struct QVNScreenItem {
    QString tag;
    QString text;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    QString identifier; // empty: none
    bool isSecure = false;

    bool operator==(const QVNScreenItem&) const = default;
};

} // namespace tavrin::quillon
