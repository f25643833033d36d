/*
 * Stacks a gradient-filled warning symbol, two labels and a retry button over a painted gradient,
 * and starts the symbol's endless vertical swing the first time the widget is shown. The swing's
 * callback writes each value into the glyph view, which repaints itself. symbolOffset reads that
 * value back, so the view holds the only copy.
 */
#include "HarniskRunApp/Views/FriendlyErrorScreen.h"

#include "HarniskRunApp/Views/CapsuleButton.h"
#include "HarniskRunApp/Views/ErrorScreenLayout.h"
#include "HarniskRunApp/Views/GlyphView.h"
#include "HarniskRunApp/Views/ScreenGlyphs.h"

#include <QLinearGradient>

namespace tavrin::runapp {

namespace {

const QColor orange = QColor::fromRgbF(1.0f, 0.584f, 0.0f);
const QColor red = QColor::fromRgbF(1.0f, 0.231f, 0.188f);

// Negative is up. The constructor passes the negated value, 8, as the room above the glyph, so the
// swing from 0 to -8 moves the top of the glyph's box from 8 to 0 and keeps it inside the widget.
constexpr double bob = -8;
constexpr int bobHalfPeriodMs = 1200;

void paintSymbol(QPainter& painter, const QRectF& box)
{
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, orange);
    fill.setColorAt(1, red);
    glyphs::warningTriangle(painter, box, fill);
}

} // namespace

FriendlyErrorScreen::FriendlyErrorScreen(std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent),
      m_symbol(new GlyphView(QSize(72, 64), int(-bob), &paintSymbol, this)),
      m_retry(new CapsuleButton(tr("Try Again"), screenFont(13, QFont::DemiBold), orange,
                                QColor::fromRgbF(1.0f, 0.4f, 0.3f), this))
{
    m_retry->setObjectName(QStringLiteral("retry"));
    connect(m_retry, &QAbstractButton::clicked, this, [onRetry = std::move(onRetry)] { onRetry(); });
    layOutErrorScreen(this, {24, 32, std::nullopt}, m_symbol,
                      {tr("Oops!"), screenFont(32, QFont::Bold), QColor::fromRgbF(0.3f, 0.2f, 0.15f)},
                      {tr("Something went wrong.\nDon't worry, we're on it."), screenFont(13, QFont::Normal),
                       QColor::fromRgbF(0.5f, 0.4f, 0.35f)},
                      m_retry);
}

double FriendlyErrorScreen::symbolOffset() const
{
    return m_symbol->verticalOffset();
}

void FriendlyErrorScreen::paintEvent(QPaintEvent*)
{
    paintVerticalGradient(this, QColor::fromRgbF(1.0f, 0.95f, 0.9f), QColor::fromRgbF(1.0f, 0.88f, 0.82f));
}

void FriendlyErrorScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget gets a show event after every hide as well; without this guard each one would add
    // another swing on the same symbol.
    if (m_bouncing)
        return;
    m_bouncing = true;
    startSwing(this, 0, bob, bobHalfPeriodMs,
               [symbol = m_symbol](double offset) { symbol->setVerticalOffset(offset); });
}

} // namespace tavrin::runapp
