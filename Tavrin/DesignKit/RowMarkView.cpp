/*
 * Shows a mark in one of two ways: a status colour is painted here as a dot, and any other mark is
 * left to the child glyph. setMark() switches between them, so the two never show together.
 */
#include "Tavrin/DesignKit/RowMarkView.h"

#include "Tavrin/DesignKit/VerdictGlyph.h"

#include <QPainter>

namespace tavrin {

namespace {

constexpr int frame = 16;
constexpr int above = 1;
constexpr double dot = 8;

} // namespace

RowMarkView::RowMarkView(std::optional<RowMark> mark, QWidget* parent)
    : QWidget(parent), m_glyph(new VerdictGlyph(std::nullopt, frame, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_glyph->move(0, above);
    m_glyph->resize(frame, frame);
    setMark(std::move(mark));
}

void RowMarkView::setMark(std::optional<RowMark> mark)
{
    m_mark = std::move(mark);
    const bool glyph = m_mark && !m_mark->statusColor();
    m_glyph->setVisible(glyph);
    if (glyph) {
        const PortfolioDecision::Verdict* verdict = m_mark->verdictValue();
        m_glyph->setVerdict(verdict ? std::optional(*verdict) : std::nullopt);
    }
    update();
}

QSize RowMarkView::sizeHint() const
{
    return QSize(frame, frame + above);
}

void RowMarkView::paintEvent(QPaintEvent*)
{
    if (!m_mark || !m_mark->statusColor())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*m_mark->statusColor());
    // The middle of the frame below the top gap, (8, 9): with a radius of 4 the dot spans 4 to 12
    // across and 5 to 13 down.
    const QPointF centre(frame / 2.0, above + frame / 2.0);
    painter.drawEllipse(centre, dot / 2, dot / 2);
}

} // namespace tavrin
