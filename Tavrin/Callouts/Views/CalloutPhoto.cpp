/*
 * Fits one image into whatever width the layout offers and paints it from the top left corner. The
 * layout's height, the size hint and the painting all go through shownSize, so the room reserved
 * and the picture drawn agree.
 */
#include "Tavrin/Callouts/Views/CalloutPhoto.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tavrin {

namespace {

constexpr double cornerRadius = 10;

} // namespace

CalloutPhoto::CalloutPhoto(QImage image, QWidget* parent) : QWidget(parent), m_image(std::move(image))
{
    setObjectName(QStringLiteral("calloutPhoto"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize CalloutPhoto::shownSize(int width) const
{
    if (m_image.isNull() || width <= 0)
        return {};
    const QSize natural = m_image.size();
    // Both limits are also capped by the image's own size, so a small picture is not enlarged. A
    // 1200 by 800 image at width 600 is fitted into 600 by 320 and comes out as 480 by 320.
    return natural.scaled(std::min(width, natural.width()), std::min(maxHeight, natural.height()), Qt::KeepAspectRatio);
}

int CalloutPhoto::heightForWidth(int width) const
{
    return shownSize(width).height();
}

QSize CalloutPhoto::sizeHint() const
{
    return shownSize(m_image.width());
}

QSize CalloutPhoto::minimumSizeHint() const
{
    return {0, 0}; // it shrinks with the column
}

void CalloutPhoto::paintEvent(QPaintEvent*)
{
    const QSize size = shownSize(width());
    if (size.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(QPointF(0, 0), size);
    QPainterPath rounded;
    rounded.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.setClipPath(rounded);
    painter.drawImage(box, m_image);
}

} // namespace tavrin
