/*
 * Stacks a storm picture, two labels and a retry button over a painted gradient, and starts the
 * picture's endless phase swing on the first show event. The swing's callback feeds the canvas,
 * which keeps the phase and repaints; phase and boltOpacity only ask the canvas.
 */
#include "HarniskRunApp/Views/IllustratedErrorScreen.h"

#include "HarniskRunApp/Views/CapsuleButton.h"
#include "HarniskRunApp/Views/ErrorScreenLayout.h"
#include "HarniskRunApp/Views/StormCanvas.h"

#include <numbers>

namespace tavrin::runapp {

namespace {

// One way of the swing, 0 to π, already takes the bolt from 0.6 up to 1.0 and back to 0.6, as the
// sine is 0 at both ends. The bolt thus pulses once in 2 seconds, while the phase needs 4 for its
// round trip.
constexpr int phaseHalfPeriodMs = 2000;

} // namespace

IllustratedErrorScreen::IllustratedErrorScreen(std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent),
      m_canvas(new StormCanvas(this)),
      m_retry(new CapsuleButton(tr("Retry"), screenFont(13, QFont::Medium), QColor::fromRgbF(0.4f, 0.5f, 0.85f),
                                QColor::fromRgbF(0.5f, 0.4f, 0.8f), this))
{
    m_retry->setObjectName(QStringLiteral("retry"));
    connect(m_retry, &QAbstractButton::clicked, this, [onRetry = std::move(onRetry)] { onRetry(); });
    layOutErrorScreen(this, {28, 32, std::nullopt}, m_canvas,
                      {tr("We hit a snag"), screenFont(24, QFont::DemiBold), QColor::fromRgbF(0.3f, 0.35f, 0.5f)},
                      {tr("Something unexpected happened.\nPlease try again."), screenFont(11, QFont::Normal),
                       QColor::fromRgbF(0.5f, 0.55f, 0.65f)},
                      m_retry);
}

double IllustratedErrorScreen::phase() const
{
    return m_canvas->phase();
}

double IllustratedErrorScreen::boltOpacity() const
{
    return m_canvas->boltOpacity();
}

void IllustratedErrorScreen::paintEvent(QPaintEvent*)
{
    paintVerticalGradient(this, QColor::fromRgbF(0.93f, 0.95f, 1.0f), QColor::fromRgbF(0.88f, 0.91f, 0.98f));
}

void IllustratedErrorScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later show events must not start a second swing beside the one that still runs.
    if (m_animating)
        return;
    m_animating = true;
    startSwing(this, 0, std::numbers::pi, phaseHalfPeriodMs,
               [canvas = m_canvas](double phase) { canvas->setPhase(phase); });
}

} // namespace tavrin::runapp
