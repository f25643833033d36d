/*
 * Builds the roadmap as one row per item: a number badge, then a title with an optional tag above
 * a description. The constructor and setItems() both store the list before they call fill(), which
 * reads m_items and hands a newly made set of rows to showRows().
 */
#include "Tavrin/Projects/Views/RoadmapPanel.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Projects/Views/BoxWidget.h"
#include "Tavrin/Projects/Views/NumberBadge.h"
#include "Tavrin/Projects/Views/ReportChip.h"
#include "Tavrin/Projects/Views/TaggedTitle.h"

#include <QBoxLayout>

namespace tavrin {

namespace {

QWidget* tagCapsule(const QString& tag)
{
    auto* capsule = new ReportChip(QMargins(5, 1, 5, 1), 999, Color::withOpacity(Color::systemBlue(), 0.15));
    capsule->setObjectName(QStringLiteral("roadmapTag"));
    auto* text = new KitLabel(tag);
    text->style(TextStyle::caption2, QFont::Bold).color(Color::systemBlue());
    capsule->add(text);
    return capsule;
}

QWidget* roadmapRow(const RoadmapItem& item, int position)
{
    auto* rowWidget = new QWidget;
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new NumberBadge(position, item.isNext), 0, Qt::AlignTop);
    const BoxWidget texts = BoxWidget::column(2);
    auto* title = new KitLabel(item.title);
    title->style(TextStyle::subheadline, QFont::Medium).wrapping();
    // An item without a tag passes a null widget, so TaggedTitle has to accept a title on its own.
    texts.layout->addWidget(new TaggedTitle(title, item.tag ? tagCapsule(*item.tag) : nullptr));
    auto* description = new KitLabel(item.description);
    description->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    texts.layout->addWidget(description);
    row->addWidget(texts.widget, 1);
    return rowWidget;
}

} // namespace

RoadmapPanel::RoadmapPanel(std::vector<RoadmapItem> items, QWidget* parent)
    : ReportCard({}, {}, 12, parent), m_items(std::move(items))
{
    fill();
}

void RoadmapPanel::setItems(std::vector<RoadmapItem> items)
{
    // An equal list returns here, so the row widgets already shown are not rebuilt.
    if (items == m_items)
        return;
    m_items = std::move(items);
    fill();
}

void RoadmapPanel::fill()
{
    std::vector<QWidget*> rows;
    // Badges count from 1: the item at index 0 gets number 1. An empty list still reaches
    // showRows(), with no rows.
    for (size_t i = 0; i < m_items.size(); ++i)
        rows.push_back(roadmapRow(m_items[i], static_cast<int>(i) + 1));
    showRows(rows);
}

} // namespace tavrin
