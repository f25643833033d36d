#include "Tavrin/Brain/Views/BrainPage.h"

#include "Tavrin/Brain/BrainSearch.h"
#include "Tavrin/Brain/BrainStore.h"
#include "Tavrin/Brain/Views/BrainMap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavrin {

BrainPage::BrainPage(BrainStore& brain, QWidget* parent) : QWidget(parent), m_brain(brain)
{
    setObjectName(QStringLiteral("brainPage"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Brain"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("brainStatus"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("brainSearch"));
    m_search->setPlaceholderText(QStringLiteral("Find a project, theme, technology or idea…"));
    m_search->setClearButtonEnabled(true);
    top->addWidget(title);
    top->addWidget(m_status);
    top->addStretch();
    top->addWidget(m_search);
    layout->addLayout(top);
    m_selection = new QLabel(this);
    m_selection->setObjectName(QStringLiteral("brainSelection"));
    layout->addWidget(m_selection);
    m_map = new BrainMap(this);
    layout->addWidget(m_map, 1);

    connect(&m_brain, &BrainStore::brainChanged, this, &BrainPage::refresh);
    connect(m_map, &BrainMap::nodeSelected, this, &BrainPage::showSelection);
    connect(m_search, &QLineEdit::textChanged, this, &BrainPage::search);
    refresh();
}

void BrainPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_brain.rebuildBrain();
}

void BrainPage::refresh()
{
    const BrainGraph& graph = m_brain.graph();
    m_status->setText(m_brain.building()
                          ? QStringLiteral("building…")
                          : QStringLiteral("%1 nodes · %2 links").arg(graph.nodes.size()).arg(graph.edges.size()));
    m_map->setBrain(&graph, &m_brain.layout());
    showSelection();
}

void BrainPage::showSelection()
{
    m_selection->setText(BrainSearch::selectionLine(m_brain.graph(), m_map->selected()));
}

void BrainPage::search()
{
    m_map->select(BrainSearch::firstMatch(m_brain.graph(), m_search->text()));
    showSelection();
}

} // namespace tavrin
