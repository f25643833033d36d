/*
 * Stacks a symbol, a heading and a description between two equal stretches. The labels span the
 * full width and centre their text themselves, while the symbol is centred by the layout. Both
 * labels are kept as members so that their words can change later; the symbol stays as
 * constructed.
 */
#include "Tavrin/DesignKit/EmptyTabState.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"

#include <QBoxLayout>

namespace tavrin {

EmptyTabState::EmptyTabState(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
{
    auto* symbol = new SymbolIcon(icon, 40);
    symbol->setTone(KitLabel::Tone::secondary);
    m_heading = new KitLabel(title);
    KitLabel* heading = m_heading;
    heading->style(TextStyle::title2, QFont::Bold).wrapping();
    heading->setAlignment(Qt::AlignHCenter);
    m_description = new KitLabel(subtitle);
    KitLabel* description = m_description;
    description->style(TextStyle::body).tone(KitLabel::Tone::secondary).wrapping();
    description->setAlignment(Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->setSpacing(8);
    // One block in the middle of whatever height it is given, never spread over it.
    layout->addStretch(1);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    layout->addWidget(heading);
    layout->addWidget(description);
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Replaces both texts in the labels already laid out, so fonts, tones and alignment set by the
// constructor remain.
void EmptyTabState::setTexts(const QString& title, const QString& subtitle)
{
    m_heading->setText(title);
    m_description->setText(subtitle);
}

} // namespace tavrin
