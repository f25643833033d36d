#pragma once

// View tests render a widget offscreen and keep the picture for a person to look at:
// <build folder>/screenshots/<name>.png. Only for GUI test areas.

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace tavrin::test {

// Lays the widget out at `size` (a missing width from its size hint, a missing height from
// its height for that width), renders it and saves the PNG; returns the picture, null when it
// could not be saved.
inline QImage screenshot(QWidget& widget, const QString& name, QSize size = {})
{
    widget.ensurePolished();
    if (size.width() <= 0)
        size.setWidth(widget.sizeHint().width());
    if (size.height() <= 0) {
        const int forWidth = widget.hasHeightForWidth() ? widget.heightForWidth(size.width()) : -1;
        size.setHeight(forWidth > 0 ? forWidth : widget.sizeHint().height());
    }
    widget.resize(size);
    const QImage image = widget.grab().toImage();
    const QString folder = buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return image.save(folder + u'/' + name + QStringLiteral(".png")) ? image : QImage();
}

} // namespace tavrin::test
