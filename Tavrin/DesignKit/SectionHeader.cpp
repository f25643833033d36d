/*
 * Lays a title and its role side by side at one text size, so that only weight and tone tell them
 * apart; the trailing stretch keeps the pair together at the leading edge.
 */
#include "Tavrin/DesignKit/SectionHeader.h"

#include "Tavrin/DesignKit/KitLabel.h"

#include <QBoxLayout>

namespace tavrin {

SectionHeader::SectionHeader(const QString& title, const QString& role, QWidget* parent) : QWidget(parent)
{
    auto* heading = new KitLabel(title);
    heading->style(TextStyle::title3, QFont::DemiBold);
    auto* roleText = new KitLabel(QStringLiteral("· ") + role);
    roleText->style(TextStyle::title3).tone(KitLabel::Tone::tertiary);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading, 0, Qt::AlignVCenter);
    layout->addWidget(roleText, 0, Qt::AlignVCenter);
    layout->addStretch(1);
}

} // namespace tavrin
