/*
 * Draws a word on a tinted capsule. show() stores the tone and gives the label its word and
 * colour; paintEvent() later derives the capsule from the stored tone, and both get their colour
 * from colorOf().
 */
#include "Tavrin/Missions/Views/StatePill.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tavrin {

StatePill::StatePill(bool compact, QWidget* parent) : QWidget(parent), m_word(new KitLabel), m_compact(compact)
{
    auto* layout = new QHBoxLayout(this);
    if (compact) {
        layout->setContentsMargins(5, 1, 5, 1);
        m_word->style(TextStyle::caption2, QFont::Bold);
    } else {
        layout->setContentsMargins(10, 4, 10, 4);
        m_word->style(TextStyle::caption, QFont::DemiBold);
    }
    layout->addWidget(m_word);
    // Fixed both ways, so a surrounding layout keeps the pill at the size its word needs instead
    // of stretching the capsule.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor StatePill::colorOf(MissionTabText::Tone tone, const QPalette& palette)
{
    using Tone = MissionTabText::Tone;
    switch (tone) {
    case Tone::blue:
        return Color::systemBlue();
    case Tone::orange:
        return Color::systemOrange();
    case Tone::yellow:
        return Color::hex(QStringLiteral("#E6B800"));
    case Tone::green:
        return Color::systemGreen();
    case Tone::red:
        return Color::systemRed();
    case Tone::secondary:
        // Leaves the switch, so this tone shares the palette-dependent colour below.
        break;
    }
    return Color::secondary(palette);
}

void StatePill::show(const MissionTabText::PillLook& look)
{
    m_tone = look.tone;
    m_word->setText(look.word);
    m_word->color(Color::legible(colorOf(look.tone, palette()), palette().color(QPalette::Window)));
    // The label repaints itself, but the capsule belongs to this widget and needs its own repaint
    // for a new tone.
    update();
}

QString StatePill::text() const
{
    return m_word->text();
}

void StatePill::paintEvent(QPaintEvent*)
{
    const QColor color = colorOf(m_tone, palette());
    QPainter painter(this);
    // A radius of half the height rounds the ends fully: 10 for a height of 20. The half-pixel
    // inset keeps the 0.5 wide outline inside the widget.
    Shapes::rounded(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0,
                    Color::withOpacity(color, 0.15),
                    m_compact ? std::nullopt : std::optional(Shapes::Stroke{Color::withOpacity(color, 0.35), 0.5}));
}

} // namespace tavrin
