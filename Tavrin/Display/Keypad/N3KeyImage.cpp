/*
 * Paints a key face into a small image and encodes it as JPEG in memory. render() calls drawn(),
 * which layers frame, face and texts in that order, each text going through drawLine() to be
 * fitted to its box. Texts are upper-cased and cut by character count first, then by pixel width.
 */
#include "Tavrin/Display/Keypad/N3KeyImage.h"

#include "common/Text.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace tavrin::n3KeyImage {

namespace {

constexpr int side = 60;
constexpr int quality = 80;

QColor grey(double level)
{
    return QColor::fromRgbF(float(level), float(level), float(level));
}

QFont font(int pixels, bool bold)
{
    // Sizes are given in pixels, not points, so the text does not grow with the screen's
    // resolution setting.
    QFont chosen;
    chosen.setPixelSize(pixels);
    chosen.setBold(bold);
    // Grey-scale smoothing only: sub-pixel colour fringes would change with the screen.
    chosen.setHintingPreference(QFont::PreferFullHinting);
    chosen.setStyleStrategy(QFont::NoSubpixelAntialias);
    return chosen;
}

// One line centred in the box from its top edge, cut with an ellipsis when wider than the box.
void drawLine(QPainter& painter, const QRect& box, const QString& text, const QFont& chosen, const QColor& colour)
{
    if (text.isEmpty())
        return;
    painter.setFont(chosen);
    painter.setPen(colour);
    const QString fitted = QFontMetrics(chosen).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, fitted);
}

QImage drawn(const Face& face)
{
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A new QImage has undefined pixels; this fill covers them all. The next one leaves a border
    // of 2 pixels on each side (60 - 2 * 2 = 56), which is the visible frame.
    painter.fillRect(QRect(0, 0, side, side), face.selected ? QColor(52, 199, 89) : grey(1.0 / 3.0));
    painter.fillRect(QRect(2, 2, 56, 56), grey(0.08));
    // Boxes from the top-left: title at 7, value at 22, tag at 47.
    drawLine(painter, QRect(3, 7, 54, 16), shownTitle(face.title), font(8, true), Qt::white);
    drawLine(painter, QRect(3, 22, 54, 22), shownValue(face.value), font(face.emphasis ? 17 : 8, true), Qt::white);
    if (face.selected)
        drawLine(painter, QRect(3, 47, 54, 10), face.follows ? QStringLiteral("AUTO") : QStringLiteral("PIN"),
                 font(7, false), grey(2.0 / 3.0));
    painter.end();
    return image;
}

} // namespace

QString shownTitle(const QString& title)
{
    // Cutting after upper-casing keeps the limit exact: "Straßenname" becomes "STRASSENNAME" and
    // then "STRASSENN", nine characters.
    return text::graphemePrefix(title.toUpper(), 9);
}

QString shownValue(const QString& value)
{
    return text::graphemePrefix(value.toUpper(), 12);
}

std::optional<QByteArray> render(const Face& face)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // A failed write gives nothing rather than the bytes written so far.
    if (!writer.write(drawn(face)))
        return std::nullopt;
    return bytes;
}

} // namespace tavrin::n3KeyImage
