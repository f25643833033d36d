/*
 * Compares the project's item ids with those last shown and rebuilds the lines only on a
 * difference; the constructor and the watch callback both go through update().
 */
#include "Tavrin/Projects/Views/CostSection.h"

#include "Tavrin/DesignKit/PageSection.h"
#include "Tavrin/DesignKit/WidgetSwap.h"

#include <QVBoxLayout>

namespace tavrin {

CostSection::CostSection(ProjectPageCosts costs, QString path, QWidget* parent)
    : QWidget(parent), m_costs(std::move(costs)), m_path(std::move(path)), m_lines(new QVBoxLayout)
{
    QVBoxLayout* layout = PageSection::titled(*this, QStringLiteral("Still costs"));
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(6);
    layout->addLayout(m_lines);
    if (m_costs.watch)
        m_costs.watch(this, [this] { update(); });
    update();
}

// Hides QWidget::update(): calling it on a CostSection refreshes the items rather than asking for
// a repaint.
void CostSection::update()
{
    const QStringList items = m_costs.present() ? m_costs.items(m_path) : QStringList();
    // Set before the early return: a first call without items equals the empty m_shown and must
    // still hide the section.
    setVisible(!items.isEmpty());
    if (items == m_shown)
        return;
    m_shown = items;
    WidgetSwap::clear(*m_lines);
    for (const QString& id : items)
        if (QWidget* line = m_costs.line(m_path, id)) // an item the report no longer holds has none
            m_lines->addWidget(line);
}

} // namespace tavrin
