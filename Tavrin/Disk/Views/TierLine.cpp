/*
 * Builds one row (name over description, then size, then link) with a divider below it, and leaves
 * description and size blank until show() fills them. show() also stores the route the link opens.
 * The click handler reads that stored route, so the link follows the latest measurement without
 * being connected again.
 */
#include "Tavrin/Disk/Views/TierLine.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/FreePageText.h"
#include "Tavrin/Disk/FreePick.h"
#include "Tavrin/Disk/Views/LineDivider.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

TierLine::TierLine(WibbeltStore& store, DevSpace::Tier tier, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_tier(tier),
      m_description(new KitLabel),
      m_size(new KitLabel),
      m_view(new LinkButton(QStringLiteral("View \u203A"), 12))
{
    setObjectName(QStringLiteral("tierLine"));
    // Each line's button is known by its tier, so that a test reaches the one it means.
    m_view->setObjectName(QStringLiteral("tierView.") + enumToString(tier));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 7, 0, 0);
    outer->setSpacing(7);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new KitLabel(FreePick::tierTitle(tier));
    name->points(13, QFont::DemiBold);
    texts->addWidget(name);
    m_description->points(12).tone(KitLabel::Tone::secondary).wrapping();
    texts->addWidget(m_description);
    line->addLayout(texts, 1);
    line->addSpacing(12);
    m_size->points(12).tone(KitLabel::Tone::secondary);
    m_size->setFixedWidth(80);
    m_size->setAlignment(Qt::AlignRight | Qt::AlignTop);
    line->addWidget(m_size, 0, Qt::AlignTop);
    // The link gets a slot of its own because a hidden widget gives up its place in a layout:
    // without these 70 pixels the size column would move whenever show() hides the link.
    auto* slot = new QWidget;
    slot->setFixedWidth(70);
    auto* slotLayout = new QHBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->addWidget(m_view, 0, Qt::AlignLeft | Qt::AlignTop);
    line->addWidget(slot, 0, Qt::AlignTop);
    outer->addLayout(line);
    outer->addWidget(lineDivider(palette()));
    connect(m_view, &LinkButton::clicked, this, [this] {
        if (m_route)
            m_store.setMainSelection(*m_route);
    });
}

// The shared name hides QWidget::show() for callers holding a TierLine; this one leaves the row's
// own visibility alone.
void TierLine::show(const QString& description, std::optional<qint64> bytes)
{
    m_description->setText(description);
    // Nothing measured yet is no 0 B; the word fits the column, so the line keeps its height.
    m_size->setText(bytes ? diskText::bytes(*bytes) : QStringLiteral("unmeasured"));
    // A known size may still yield no route, and the link shows just when there is one.
    m_route = bytes ? FreePageText::tierRoute(m_tier, *bytes) : std::nullopt;
    m_view->setVisible(m_route.has_value());
}

} // namespace tavrin
