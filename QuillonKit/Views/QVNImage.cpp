/*
 * Decodes the bytes once at construction and paints the picture centred, with rounded corners and
 * a thin border.
 */
#include "QuillonKit/Views/QVNImage.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin::quillon {

QVNImage::QVNImage(const QByteArray& png, QWidget* parent) : QWidget(parent), m_image(QImage::fromData(png))
{
}

void QVNImage::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A 200 by 100 picture in an 80 by 80 widget becomes 80 by 40, placed 20 down.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    QPainterPath rounded;
    rounded.addRoundedRect(target, 6, 6);
    painter.setClipPath(rounded);
    painter.drawImage(target, m_image);
    // With the clip still on, the outer half of the border line would be cut away.
    painter.setClipping(false);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawPath(rounded);
}

} // namespace tavrin::quillon
