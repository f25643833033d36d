#pragma once

// The fonts of a page's widgets, set again whenever the interface text size changes: each
// widget is added once with its size (or text style) and weight, and apply() sets them all.

#include "Tavrin/DesignKit/FontDesign.h"
#include "Tavrin/DesignKit/TextStyle.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace tavrin {

class FontRoles final {
public:
    void add(QWidget* widget, double size, QFont::Weight weight = QFont::Normal,
             FontDesign design = FontDesign::standard);
    void add(QWidget* widget, TextStyle style, QFont::Weight weight = QFont::Normal);
    // Sets every font at the scale of `context`'s window root.
    void apply(const QWidget* context) const;

private:
    struct Role {
        QPointer<QWidget> widget;
        std::optional<TextStyle> style;
        double size = 13;
        QFont::Weight weight = QFont::Normal;
        FontDesign design = FontDesign::standard;
    };
    std::vector<Role> m_roles;
};

} // namespace tavrin
