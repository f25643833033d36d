/*
 * Derives colours from a palette or fixed values and measures how well they read. contrast() first
 * flattens translucent ink with over(), then compares the luminances of the two colours; legible()
 * and onFill() decide by that ratio. The levels below primary are the palette's text colour at
 * lower opacities.
 */
#include "Tavrin/DesignKit/Color.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tavrin::Color {

namespace {

bool isAlphanumeric(char32_t codePoint)
{
    return QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint);
}

bool isHexDigit(char32_t codePoint)
{
    return (codePoint >= U'0' && codePoint <= U'9') || (codePoint >= U'a' && codePoint <= U'f')
        || (codePoint >= U'A' && codePoint <= U'F');
}

// Undoes the sRGB encoding of a 0 to 255 channel, giving linear light from 0 to 1; the luminance
// weights hold only for linear values.
double channel(double value)
{
    value /= 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color)
{
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) + 0.0722 * channel(color.blue());
}

} // namespace

// The background counts as opaque: its own alpha is not read.
QColor over(const QColor& ink, const QColor& background)
{
    const double alpha = ink.alphaF();
    const auto mix = [alpha](int top, int bottom) { return int(std::lround(top * alpha + bottom * (1 - alpha))); };
    return QColor(mix(ink.red(), background.red()), mix(ink.green(), background.green()),
                  mix(ink.blue(), background.blue()));
}

double contrast(const QColor& ink, const QColor& background)
{
    const double front = luminance(over(ink, background));
    const double back = luminance(background);
    // Larger over smaller makes the order of the two irrelevant, and the 0.05 keeps the divisor
    // above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(front, back) + 0.05) / (std::min(front, back) + 0.05);
}

// A faint colour first grows more opaque, an opaque one lighter or darker.
QColor legible(const QColor& color, const QColor& background, double minimum)
{
    // Near a luminance of 0.18 white and black text contrast about equally, 1.05 / 0.23 and 0.23 /
    // 0.05, both about 4.6; below it, going lighter gains more.
    const bool darkBackground = luminance(background) < 0.18;
    QColor shown = color;
    // The bound ends the loop when the minimum is out of reach, so the result may still fall short
    // of it. Growing from clear to opaque takes about 40 of the 60 steps.
    for (int step = 0; step < 60 && contrast(shown, background) < minimum; ++step) {
        if (shown.alphaF() < 1) {
            shown.setAlphaF(std::min(1.0f, shown.alphaF() + 0.025f));
            continue;
        }
        const float lightness = std::clamp(shown.lightnessF() + (darkBackground ? 0.025f : -0.025f), 0.0f, 1.0f);
        // Hue and saturation come from the original colour, not the last step, so rounding does
        // not build up in them; only lightness carries over.
        shown = QColor::fromHslF(color.hslHueF(), color.hslSaturationF(), lightness, 1.0f);
    }
    return shown;
}

// White as the platform draws on its tints, where it reads as well as large text needs.
QColor onFill(const QColor& fill)
{
    return contrast(Qt::white, fill) >= 3.0 ? QColor(Qt::white) : QColor(Qt::black);
}

QColor systemPurple()
{
    return QColor(0xAF, 0x52, 0xDE);
}

QColor systemGreen()
{
    return QColor(0x28, 0xCD, 0x41);
}

QColor systemOrange()
{
    return QColor(0xFF, 0x95, 0x00);
}

QColor systemRed()
{
    return QColor(0xFF, 0x3B, 0x30);
}

QColor systemBlue()
{
    return QColor(0x00, 0x7A, 0xFF);
}

QColor systemGray()
{
    return QColor(0x8E, 0x8E, 0x93);
}

QColor withOpacity(QColor color, double opacity)
{
    // Opacities multiply: 0.5 applied to a colour already at 0.5 gives 0.25.
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

QString css(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'g', 3));
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    // Labels, fields and buttons read different roles, so all three are set. Without a colour
    // group given, the disabled state gets the same colour too.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
}

QColor primary(const QPalette& palette, double opacity)
{
    return withOpacity(palette.color(QPalette::WindowText), opacity);
}

QColor secondary(const QPalette& palette)
{
    return primary(palette, 0.55);
}

QColor tertiary(const QPalette& palette)
{
    return primary(palette, 0.3);
}

QColor quaternary(const QPalette& palette)
{
    return primary(palette, 0.16);
}

QColor quaternaryFill(const QPalette& palette)
{
    return primary(palette, 0.08);
}

QColor hex(const QString& text)
{
    // Working in code points keeps a character outside the basic plane whole, so it is classified
    // and counted as one.
    const QList<uint> codePoints = text.toUcs4();
    qsizetype begin = 0;
    qsizetype end = codePoints.size();
    while (begin < end && !isAlphanumeric(codePoints.at(begin)))
        ++begin;
    while (end > begin && !isAlphanumeric(codePoints.at(end - 1)))
        --end;
    // "#FFF" leaves three characters after trimming and so ends here.
    if (end - begin != 6)
        return systemPurple();
    QString digits;
    for (qsizetype at = begin; at < end; ++at) {
        if (!isHexDigit(codePoints.at(at)))
            return systemPurple();
        digits.append(QChar(static_cast<char16_t>(codePoints.at(at))));
    }
    // Six checked digits always fit: "1E90FF" splits into 30, 144 and 255.
    const uint value = digits.toUInt(nullptr, 16);
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

} // namespace tavrin::Color
