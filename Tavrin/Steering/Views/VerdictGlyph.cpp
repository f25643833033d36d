/*
 * Shows a verdict as a badge widget. paintEvent() and outside painters share the static paint(),
 * so both look the same, and setVerdict() changes the accessible name together with the picture.
 */
#include "Tavrin/Steering/Views/VerdictGlyph.h"

#include "Tavrin/DesignKit/SymbolBadge.h"
#include "Tavrin/ReadModel/Views/VerdictLook.h"

namespace tavrin {

VerdictGlyph::VerdictGlyph(std::optional<PortfolioDecision::Verdict> verdict, double side, QWidget* parent)
    : QWidget(parent), m_side(side)
{
    // Fixed in both directions, so a layout keeps the glyph at sizeHint().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVerdict(verdict);
}

void VerdictGlyph::setVerdict(std::optional<PortfolioDecision::Verdict> verdict)
{
    m_verdict = verdict;
    setAccessibleName(verdict ? VerdictLook::label(*verdict) : QStringLiteral("No verdict yet"));
    update();
}

QSize VerdictGlyph::sizeHint() const
{
    // Rounded up so that a fractional side isn't cut off: 14.5 gives a 15 by 15 widget.
    const int side = qCeil(m_side);
    return QSize(side, side);
}

void VerdictGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(0, 0, m_side, m_side), m_verdict, palette());
}

void VerdictGlyph::paint(QPainter& painter, const QRectF& square, std::optional<PortfolioDecision::Verdict> verdict,
                         const QPalette& palette)
{
    if (verdict)
        SymbolBadge::paint(painter, square, VerdictLook::symbol(*verdict), VerdictLook::color(*verdict));
    else
        SymbolBadge::paintOutline(painter, square, palette);
}

} // namespace tavrin
