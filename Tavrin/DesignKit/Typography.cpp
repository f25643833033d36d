/*
 * Builds the interface fonts and spreads the text scale through the widget tree. apply() stores
 * the scale as a property on a root and notifies the widgets below; bfont() finds that property by
 * walking up the parents, then multiplies the design size by it.
 */
#include "Tavrin/DesignKit/Typography.h"

#include "Tavrin/DesignKit/TextSize.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

// Its presence is what marks a widget as a window root.
const char* const scaleProperty = "brummholtTextScale";

QString familyOf(FontDesign design)
{
    switch (design) {
    case FontDesign::monospaced:
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    case FontDesign::serif:
        return QStringLiteral("serif");
    case FontDesign::rounded:
    case FontDesign::standard:
        break;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

} // namespace

namespace Typography {

int scaledPixelSize(double size, double scale)
{
    return static_cast<int>(std::round(size * scale));
}

QFont resized(QFont font, double factor)
{
    // pixelSize() is -1 for a font set in points. The floor of 1 is needed because a small factor
    // could round to 0, which Qt does not accept as a pixel size.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaledPixelSize(font.pixelSize(), factor)));
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

QFont font(double size, QFont::Weight weight, FontDesign design, double scale)
{
    QFont result(familyOf(design));
    if (design == FontDesign::monospaced)
        result.setStyleHint(QFont::Monospace);
    else if (design == FontDesign::serif)
        result.setStyleHint(QFont::Serif);
    result.setPixelSize(scaledPixelSize(size, scale));
    result.setWeight(weight);
    return result;
}

QFont font(TextStyle style, bool monospaced, double scale)
{
    const TextStyleMetrics metrics = TextStyles::metrics(style);
    return font(metrics.pointSize, metrics.bold ? QFont::Bold : QFont::Normal,
                monospaced ? FontDesign::monospaced : FontDesign::standard, scale);
}

void apply(QWidget* root, double scale)
{
    // The property must be set before the events go out, since handlers that call scaleOf() or
    // bfont() read it at once.
    root->setProperty(scaleProperty, scale);
    root->setFont(font(TextStyle::body, false, scale));
    QList<QWidget*> widgets{root};
    widgets += root->findChildren<QWidget*>();
    for (QWidget* widget : std::as_const(widgets)) {
        QEvent changed(scaleChangedEvent());
        // sendEvent() returns after delivery, so an event on the stack is enough.
        QCoreApplication::sendEvent(widget, &changed);
    }
}

void applyStoredScaleEverywhere()
{
    const double scale = TextSize::storedScale();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // Windows that never became roots are left alone.
        if (window->property(scaleProperty).isValid())
            apply(window, scale);
    }
}

double scaleOf(const QWidget* widget)
{
    // The walk crosses window borders, so a dialog without a scale of its own takes the one of its
    // parent's window. A null widget gives 1.0.
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        const QVariant scale = at->property(scaleProperty);
        if (scale.isValid())
            return scale.toDouble();
    }
    return 1.0;
}

QEvent::Type scaleChangedEvent()
{
    // Each registration returns a new number; the static keeps one for the whole run, so that
    // senders and receivers compare the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace Typography

QFont bfont(const QWidget* context, double size, QFont::Weight weight, FontDesign design)
{
    return Typography::font(size, weight, design, Typography::scaleOf(context));
}

QFont bfont(const QWidget* context, TextStyle style, bool monospaced)
{
    return Typography::font(style, monospaced, Typography::scaleOf(context));
}

} // namespace tavrin
