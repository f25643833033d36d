/*
 * Supplies the shared pieces of the error screens: a bottom-weighted column, a gradient
 * background, a font and an endless back-and-forth animation. The column is built once for each
 * screen, whereas the gradient is painted afresh on each call.
 */
#include "HarniskRunApp/Views/ErrorScreenLayout.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrin::runapp {

namespace {

constexpr int spaceBelow = 60;

QLabel* label(QWidget* screen, const QString& name, const ErrorScreenText& text)
{
    auto* label = new QLabel(text.text, screen);
    // The object name lets findChild() tell the two labels apart.
    label->setObjectName(name);
    label->setFont(text.font);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    // Without a colour group, setColor() sets the colour for active, inactive and disabled alike.
    palette.setColor(QPalette::WindowText, text.color);
    label->setPalette(palette);
    return label;
}

// Ease-in-out there, ease-in-out back: one period of the swing.
qreal swing(qreal progress)
{
    static const QEasingCurve easeInOut(QEasingCurve::InOutQuad);
    // Progress 0.25 gives 0.5, 0.5 gives 1, 0.75 gives 0.5 again and 1 gives 0. Ending where it
    // began lets the animation loop without a jump.
    return progress < 0.5 ? easeInOut.valueForProgress(2 * progress) : easeInOut.valueForProgress(2 - 2 * progress);
}

} // namespace

// The screen must not have a layout yet, since a widget takes only one.
void layOutErrorScreen(QWidget* screen, const ErrorScreenColumn& column, QWidget* picture, const ErrorScreenText& title,
                       const ErrorScreenText& sentence, QWidget* button)
{
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(column.sideMargins, 0, column.sideMargins, 0);
    layout->setSpacing(column.spacing);
    // The only stretch sits above the picture, so spare height collects there and the column rests
    // near the bottom.
    layout->addStretch(1);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(label(screen, QStringLiteral("title"), title));
    layout->addWidget(label(screen, QStringLiteral("sentence"), sentence));
    // With side margins the button gets a row inset by them; without, it is centred on its own.
    if (column.buttonSideMargins) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(*column.buttonSideMargins, 0, *column.buttonSideMargins, 0);
        row->addWidget(button);
        layout->addLayout(row);
    } else {
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    // The column's spacing stands between the button and the space below as between the others
    // (a box layout puts none next to a spacer of its own).
    layout->addSpacing(column.spacing + spaceBelow);
}

// Call it from the widget's paintEvent(), with no other painter active on that widget. Its own
// painter ends on return, so the caller can then open one to draw on top.
void paintVerticalGradient(QWidget* widget, const QColor& top, const QColor& bottom)
{
    QPainter painter(widget);
    QLinearGradient background(widget->rect().topLeft(), widget->rect().bottomLeft());
    background.setColorAt(0, top);
    background.setColorAt(1, bottom);
    painter.fillRect(widget->rect(), background);
}

QFont screenFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    // Sized in pixels rather than points, so the font's logical DPI does not change it.
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Swings from `from` to `to` and back until stopped or until the owner, its parent, is destroyed.
// Whatever `apply` captures must live as long.
QVariantAnimation* startSwing(QWidget* owner, double from, double to, int halfPeriodMs,
                              std::function<void(double)> apply)
{
    auto* animation = new QVariantAnimation(owner);
    animation->setStartValue(from);
    animation->setEndValue(to);
    // One loop covers both directions: a half period of 1000 ms makes a loop of 2000 ms, with `to`
    // reached midway.
    animation->setDuration(2 * halfPeriodMs);
    QEasingCurve there;
    there.setCustomType(&swing);
    animation->setEasingCurve(there);
    animation->setLoopCount(-1);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [apply = std::move(apply)](const QVariant& value) { apply(value.toDouble()); });
    animation->start();
    return animation;
}

} // namespace tavrin::runapp
