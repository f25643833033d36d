/*
 * Draws a mood as a bundled picture, or as a tinted symbol when no picture loads, both as a widget
 * and as an icon. picture() loads and rendered() scales to two pixels per point; sizeHint() and
 * paintEvent() share both, so the reserved space matches what is drawn. The image is loaded anew
 * at each call.
 */
#include "Tavrin/MenuBar/Views/Mascot.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"

#include <QPainter>

#include <cmath>

namespace tavrin {

namespace {

// The symbol takes 68 % of the side: 22 points give 14.96, which paintEvent() centres in the
// widget.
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
    // Pictures can differ in width from mood to mood, so the layout has to ask for the size again;
    // a repaint alone would keep the old space.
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
    // Keeps a zero height out of the division. A 200 × 100 picture at 22 points gets height 44 and
    // width 44 × 200 / 100 = 88, shown as 44 × 22 points.
    const double reference = size.height() > 1 ? size.height() : 1.0;
    const auto width = int(std::floor(pixelsPerPoint * points * size.width() / reference));
    // A side below one pixel leaves nothing to scale to, so the picture comes back at its own
    // size.
    if (width < 1 || height < 1)
        return QPixmap::fromImage(picture);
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

void Mascot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QImage image = picture(m_mood);
    if (!image.isNull()) {
        painter.drawPixmap(QPointF(0, 0), rendered(image, m_points));
        return;
    }
    const double side = symbolPoints();
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    Icons::paint(painter, box, mascotMood::fallbackSymbol(m_mood), symbolColor());
}

} // namespace tavrin
