/*
 * Shows a score as a small tinted pill with the number and a word beside it. One score colour
 * drives both parts: paintEvent fills the pill with a faint tint of it, and the labels on top use
 * a version adjusted for contrast against that tint.
 */
#include "Tavrin/Records/Views/GemBadge.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QBoxLayout>
#include <QPainter>

namespace tavrin {
namespace {

// Shared by ink and paintEvent, so legibility is worked out against the same fill that is painted.
constexpr double tint = 0.12;

// The score's colour where it reads on the badge's tint over a card or the window: the orange
// of a high score is too light on a light one.
QColor ink(int score, const QPalette& palette)
{
    const QColor color = GemBadge::scoreColor(score, palette);
    // Adjusted in two passes, first for a card and then for the window; the second pass starts
    // from the result of the first.
    QColor shown = color;
    for (const QPalette::ColorRole behind : {QPalette::Base, QPalette::Window})
        shown = Color::legible(shown, Color::over(Color::withOpacity(color, tint), palette.color(behind)));
    return shown;
}

} // namespace

GemBadge::GemBadge(int score, QWidget* parent) : QWidget(parent), m_score(score)
{
    const QColor color = ink(score, palette());
    // Created without a parent; adding the labels to the layout installed on this widget makes the
    // badge their owner.
    auto* number = new KitLabel(QString::number(score));
    number->style(TextStyle::callout, QFont::Bold).color(color);
    auto* word = new KitLabel(QStringLiteral("Gem"));
    word->style(TextStyle::caption2).color(color);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(accessibleText(score));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(3);
    layout->addWidget(number, 0, Qt::AlignVCenter);
    layout->addWidget(word, 0, Qt::AlignVCenter);
}

QColor GemBadge::scoreColor(int score, const QPalette& palette)
{
    if (score >= 80)
        return Color::systemOrange();
    if (score >= 60)
        return Color::systemBlue();
    return Color::secondary(palette);
}

QString GemBadge::accessibleText(int score)
{
    return QStringLiteral("Gem score ") + QString::number(score) + QStringLiteral(" of 100");
}

void GemBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Shapes::rounded(painter, QRectF(rect()), 6, Color::withOpacity(scoreColor(m_score, palette()), tint));
}

} // namespace tavrin
