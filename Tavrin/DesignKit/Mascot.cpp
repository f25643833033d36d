/*
 * Looks up the mood's picture in the resources and draws it, or falls back to a coloured symbol
 * when the lookup gives a null image. The widget, the icon and the image all make this choice
 * through picture(), and the picture is always scaled by rendered(), so they look alike. Nothing
 * is kept between calls: a size query or a repaint loads and scales the picture again.
 */
#include "Tavrin/DesignKit/Mascot.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"

#include <QPainter>

#include <cmath>

namespace tavrin {

namespace {

constexpr double symbolShare = 0.68;
constexpr double pixelsPerPoint = 2.0;

QColor fallbackColor(MascotMood mood)
{
    return mascotMood::fallbackIsYellow(mood) ? QColor(0xff, 0xcc, 0x00) : Color::systemOrange();
}

} // namespace

Mascot::Mascot(MascotMood mood, double points, QWidget* parent) : QWidget(parent), m_mood(mood), m_points(points)
{
    setObjectName(QStringLiteral("mascot"));
    setAccessibleName(mascotMood::toString(mood));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Mascot::setMood(MascotMood mood)
{
    if (mood == m_mood)
        return;
    m_mood = mood;
    setAccessibleName(mascotMood::toString(mood));
    // Pictures may differ in width at the same height, so the layout has to ask for the size hint
    // again.
    updateGeometry();
    update();
}

bool Mascot::showsPicture() const
{
    return !picture(m_mood).isNull();
}

double Mascot::symbolPoints() const
{
    return m_points * symbolShare;
}

QColor Mascot::symbolColor() const
{
    return fallbackColor(m_mood);
}

QSize Mascot::sizeHint() const
{
    const QImage image = picture(m_mood);
    if (image.isNull())
        return {int(std::ceil(m_points)), int(std::ceil(m_points))};
    return rendered(image, m_points).deviceIndependentSize().toSize();
}

QImage Mascot::picture(MascotMood mood)
{
    return QImage(QStringLiteral(":/mascot/") + mascotMood::toString(mood) + QStringLiteral(".png"));
}

QPixmap Mascot::rendered(const QImage& picture, double points)
{
    const QSizeF size = picture.deviceIndependentSize();
    const auto height = int(std::floor(pixelsPerPoint * points));
    const double reference = size.height() > 1 ? size.height() : 1.0;
    // The width follows the picture's proportions. A picture of 300 by 200 points at 50 points
    // gets a height of 100 pixels and a width of 2 * 50 * 300 / 200 = 150, shown as 75 by 50
    // points.
    const auto width = int(std::floor(pixelsPerPoint * points * size.width() / reference));
    // A null picture has no width and ends here too, giving a null pixmap.
    if (width < 1 || height < 1)
        return QPixmap::fromImage(picture);
    // The proportions are already in the computed width, so the scaling may fill exactly this
    // size.
    QPixmap bitmap = QPixmap::fromImage(picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    bitmap.setDevicePixelRatio(pixelsPerPoint);
    return bitmap;
}

QIcon Mascot::icon(MascotMood mood, int side)
{
    const QImage image = picture(mood);
    if (!image.isNull())
        return QIcon(rendered(image, side));
    return QIcon(Icons::pixmap(mascotMood::fallbackSymbol(mood), side, fallbackColor(mood), pixelsPerPoint));
}

QImage Mascot::image(MascotMood mood, double points)
{
    const QImage found = picture(mood);
    if (!found.isNull())
        return rendered(found, points).toImage();
    const int side = int(std::ceil(points * pixelsPerPoint));
    QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter begins, so that paint() can work in points on the double-resolution
    // image.
    drawn.setDevicePixelRatio(pixelsPerPoint);
    // A new QImage has undefined pixels; without the fill they would show around the symbol.
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    paint(painter, mood, points, drawn.deviceIndependentSize());
    return drawn;
}

void Mascot::paint(QPainter& painter, MascotMood mood, double points, const QSizeF& area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QImage found = picture(mood);
    if (!found.isNull()) {
        painter.drawPixmap(QPointF(0, 0), rendered(found, points));
        return;
    }
    const double side = points * symbolShare;
    // With 50 points in an area of 50 by 50 the symbol's side is 34, and its box starts at (50 -
    // 34) / 2 = 8 from the left and the top.
    const QRectF box((area.width() - side) / 2, (area.height() - side) / 2, side, side);
    Icons::paint(painter, box, mascotMood::fallbackSymbol(mood), fallbackColor(mood));
}

void Mascot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, m_mood, m_points, QSizeF(size()));
}

} // namespace tavrin
