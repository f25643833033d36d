/*
 * Styles itself at construction and again whenever the text scale or the palette changes.
 */
#include "Tavrin/Analyses/Views/ProseLabel.h"

#include "Tavrin/DesignKit/Typography.h"

namespace tavrin {

ProseLabel::ProseLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setTextFormat(Qt::PlainText);
    applyStyle();
}

bool ProseLabel::event(QEvent* event)
{
    if (event->type() == Typography::scaleChangedEvent() || event->type() == QEvent::PaletteChange)
        applyStyle();
    return QLabel::event(event);
}

void ProseLabel::applyStyle()
{
    setFont(bfont(this, 14));
    QPalette colours = palette();
    QColor text = colours.color(QPalette::WindowText);
    // Fades only an opaque colour. setPalette() sends PaletteChange, which leads back here; the
    // alpha is then about 0.85, so the loop ends.
    if (text.alphaF() == 1.0) {
        text.setAlphaF(0.85);
        colours.setColor(QPalette::WindowText, text);
        setPalette(colours);
    }
}

} // namespace tavrin
