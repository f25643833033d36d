/*
 * Lays the card out once in the constructor; setTexts later changes only the three texts. The card
 * connects no click itself: the owner does that through button().
 */
#include "Tavrin/Disk/Views/StorageCard.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "common/PlatformText.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

StorageCard::StorageCard(const QString& objectName, const QString& symbol, QWidget* parent)
    : QWidget(parent), m_title(new KitLabel), m_subtitle(new KitLabel), m_button(new QPushButton)
{
    setObjectName(objectName);
    // A QWidget subclass draws its style sheet's border only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps the border off the child widgets. The name therefore has to
    // be a valid style sheet id and must not be changed later, or the outline is lost.
    setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 10px; }")
                      .arg(objectName, Color::css(Color::primary(palette(), 0.12))));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new SymbolIcon(symbol, 18), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->points(14, QFont::DemiBold);
    m_subtitle->points(12).tone(KitLabel::Tone::secondary).wrapping();
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
}

void StorageCard::setTexts(const QString& title, const QString& subtitle, const QString& button)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_button->setText(PlatformText::onControl(PlatformText::shown(button)));
}

QString StorageCard::title() const
{
    return m_title->text();
}

} // namespace tavrin
