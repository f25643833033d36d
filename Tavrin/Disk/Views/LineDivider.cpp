/*
 * Makes the divider as a QFrame without a parent, so whoever places it takes ownership.
 */
#include "Tavrin/Disk/Views/LineDivider.h"

#include "Tavrin/DesignKit/Color.h"

#include <QFrame>

namespace tavrin {

QFrame* lineDivider(const QPalette& palette)
{
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    // A plain HLine is drawn in the foreground colour, hence `color`.
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(Color::css(Color::quaternary(palette))));
    return divider;
}

} // namespace tavrin
