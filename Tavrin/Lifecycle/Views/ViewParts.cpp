/*
 * Builds the labels that the lifecycle views share, with the font resolved against the parent.
 */
#include "Tavrin/Lifecycle/Views/ViewParts.h"

#include "Tavrin/DesignKit/Typography.h"

#include <QPalette>

namespace tavrin::lifecycleViews {

QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent, bool secondary)
{
    auto* label = new QLabel(text, parent);
    label->setFont(bfont(parent, style));
    // Project names and details may contain markup characters, which must appear literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace tavrin::lifecycleViews
