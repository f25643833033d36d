/*
 * Remembers a font role per widget and turns the roles into fonts on each apply().
 */
#include "Tavrin/Analyses/Views/FontRoles.h"

#include "Tavrin/DesignKit/Typography.h"

namespace tavrin {

void FontRoles::add(QWidget* widget, double size, QFont::Weight weight, FontDesign design)
{
    m_roles.push_back({widget, std::nullopt, size, weight, design});
}

void FontRoles::add(QWidget* widget, TextStyle style, QFont::Weight weight)
{
    m_roles.push_back({widget, style, 0, weight, FontDesign::standard});
}

void FontRoles::apply(const QWidget* context) const
{
    for (const Role& role : m_roles) {
        // The widget has been destroyed since it was added.
        if (!role.widget)
            continue;
        QFont font = role.style ? bfont(context, *role.style) : bfont(context, role.size, role.weight, role.design);
        // Normal means "keep the style's own weight", so a text style cannot be forced to normal
        // here.
        if (role.style && role.weight != QFont::Normal)
            font.setWeight(role.weight);
        role.widget->setFont(font);
    }
}

} // namespace tavrin
