/*
 * Measures and paints text character by character, giving digits a common cell. Painting starts
 * from the measured width, so both functions must advance by the same rule or the right edge would
 * drift.
 */
#include "Tavrin/DesignKit/FigureText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace tavrin::FigureText {
namespace {

bool isDigit(QChar c)
{
    // Only ASCII digits get a cell; digits of other scripts keep their own advance.
    return c >= u'0' && c <= u'9';
}

int digitWidth(const QFontMetrics& metrics)
{
    int widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

} // namespace

int width(const QFontMetrics& metrics, const QString& text)
{
    const int cell = digitWidth(metrics);
    int total = 0;
    for (const QChar c : text)
        total += isDigit(c) ? cell : metrics.horizontalAdvance(c);
    return total;
}

void paintRight(QPainter& painter, const QRect& rect, const QString& text)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int cell = digitWidth(metrics);
    // QRect::right() is the last pixel inside, hence the + 1: with left 0, width 100 and a text 30
    // wide, x starts at 70.
    int x = rect.right() + 1 - width(metrics, text);
    const int baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    for (const QChar c : text) {
        const int advance = metrics.horizontalAdvance(c);
        if (isDigit(c)) {
            // Each digit centred in its cell.
            painter.drawText(QPoint(x + (cell - advance) / 2, baseline), QString(c));
            x += cell;
        } else {
            painter.drawText(QPoint(x, baseline), QString(c));
            x += advance;
        }
    }
}

} // namespace tavrin::FigureText
