/*
 * Keeps the phase and repaints when it changes; boltOpacity uses the formula the drawing uses, so
 * it reports what the next paint shows.
 */
#include "HarniskRunApp/Views/StormCanvas.h"

#include "HarniskRunApp/Views/ScreenGlyphs.h"

#include <QPainter>

namespace tavrin::runapp {

StormCanvas::StormCanvas(QWidget* parent) : QWidget(parent)
{
    // The storm's pixel offsets do not scale, so the canvas keeps one size that holds them.
    setFixedSize(200, 160);
    setAttribute(Qt::WA_TranslucentBackground);
}

void StormCanvas::setPhase(double phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    update();
}

double StormCanvas::boltOpacity() const
{
    return glyphs::boltOpacity(m_phase);
}

void StormCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    glyphs::storm(painter, QSizeF(size()), m_phase);
}

} // namespace tavrin::runapp
