/*
 * Remembers on the widget itself, as a dynamic property, how it last gained focus, and draws the
 * ring. track() installs the filter that writes the property; shown() combines it with the present
 * focus, so the note may stay behind when focus leaves. An untracked widget has no such property
 * and reads as false.
 */
#include "Tavrin/DesignKit/FocusRing.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace tavrin::FocusRing {
namespace {

const char* const fromKeyboard = "focusFromKeyboard";

// Notes on each tracked widget whether its focus came from the keyboard. A window that comes
// back to the front keeps what its focus widget had.
class Tracker final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                watched->setProperty(fromKeyboard,
                                     reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                                         || reason == Qt::ShortcutFocusReason);
        }
        // The filter only observes; returning true would keep the focus event from the widget.
        return false;
    }
};

} // namespace

void track(QWidget* widget)
{
    // One filter serves all tracked widgets, since what it learns is stored on each of them.
    static Tracker tracker;
    widget->installEventFilter(&tracker);
}

bool shown(const QWidget* widget)
{
    return widget->hasFocus() && widget->property(fromKeyboard).toBool();
}

QColor colour(const QPalette& palette)
{
    return palette.color(QPalette::Highlight);
}

void paint(QPainter& painter, const QRectF& bounds, double radius, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 2));
    // The two-pixel pen straddles its path, so a path one pixel in keeps the stroke within the
    // bounds.
    painter.drawRoundedRect(bounds.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

} // namespace tavrin::FocusRing
