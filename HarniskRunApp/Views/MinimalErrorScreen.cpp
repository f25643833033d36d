/*
 * Builds a still screen from palette colours: a crossed circle, two labels and a stretched retry
 * button. Everything is set up in the constructor, and Qt fills the background, so there is no
 * paint or show handler.
 */
#include "HarniskRunApp/Views/MinimalErrorScreen.h"

#include "HarniskRunApp/Views/ErrorScreenLayout.h"
#include "HarniskRunApp/Views/GlyphView.h"
#include "HarniskRunApp/Views/ScreenGlyphs.h"

#include <QPainter>
#include <QPushButton>

namespace tavrin::runapp {

namespace {

const QColor blue = QColor::fromRgbF(0.0f, 0.478f, 1.0f);

// The secondary foreground: the text colour at half strength.
QColor secondary(const QPalette& palette)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.5f);
    return color;
}

QPushButton* makeRetryButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("retry"));
    button->setFont(screenFont(13, QFont::Medium));
    button->setCursor(Qt::PointingHandCursor);
    // The horizontal padding is 0 because the layout sets the width. darker(125) divides the
    // brightness by 1.25, so the pressed button's strongest channel falls from 255 to 204.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: 6px; padding: 14px 0px; }"
                                         "QPushButton:pressed { background: %2; }")
                              .arg(blue.name(), blue.darker(125).name()));
    return button;
}

} // namespace

MinimalErrorScreen::MinimalErrorScreen(std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent), m_retry(makeRetryButton(tr("Retry"), this))
{
    // A child widget does not fill its own background by default; this makes Qt paint it with the
    // Window role below.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    connect(m_retry, &QAbstractButton::clicked, this, [onRetry = std::move(onRetry)] { onRetry(); });
    const QColor faint = secondary(palette());
    // The lambda runs at paint time, after the constructor has returned, so it keeps its own copy
    // of the colour.
    auto* symbol = new GlyphView(
        QSize(48, 48), 0, [faint](QPainter& painter, const QRectF& box) { glyphs::crossCircle(painter, box, faint); },
        this);
    // The 40 asks for a stretched button: with no side margins on the column, a screen 400 px wide
    // gives a button of 320.
    layOutErrorScreen(
        this, {20, 0, 40}, symbol,
        {tr("Something went wrong"), screenFont(15, QFont::Medium), palette().color(QPalette::WindowText)},
        {tr("Please try again"), screenFont(11, QFont::Normal), faint}, m_retry);
}

} // namespace tavrin::runapp
