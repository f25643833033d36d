/*
 * Takes the source as a pixmap, brightens its pixels in memory and paints the result in its place,
 * anew at each draw.
 */
#include "Tavrin/DesignKit/BrightnessLift.h"

#include <QPainter>

#include <algorithm>

namespace tavrin {

BrightnessLift::BrightnessLift(double amount, QObject* parent) : QGraphicsEffect(parent), m_amount(amount)
{
}

QImage BrightnessLift::lifted(QImage image, double amount)
{
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            // A premultiplied channel may not exceed alpha, so the gain shrinks with alpha and the
            // sum stops there: amount 0.1 at alpha 128 gains 13, and a channel of 120 ends at 128.
            const int gain = int(std::lround(amount * alpha));
            const auto lift = [alpha, gain](int channel) { return std::min(alpha, channel + gain); };
            line[x] = qRgba(lift(qRed(line[x])), lift(qGreen(line[x])), lift(qBlue(line[x])), alpha);
        }
    }
    return image;
}

void BrightnessLift::draw(QPainter* painter)
{
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    const QImage image = lifted(source.toImage(), m_amount);
    const QTransform kept = painter->worldTransform();
    // Pixmap and offset are already in device coordinates; the painter's own transform would move
    // them a second time.
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, image);
    painter->setWorldTransform(kept);
}

} // namespace tavrin
