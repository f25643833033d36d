#include "Tavrin/Steering/Views/ProjectRow.h"

#include "Tavrin/DesignKit/MainRow.h"
#include "Tavrin/DesignKit/RowSelection.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QBoxLayout>

namespace tavrin {

ProjectRow::ProjectRow(WibbeltStore& store, Content content, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_content(std::move(content)),
      m_row(new MainRow(
          {m_content.mark, m_content.title.value_or(m_content.name), m_content.subtitle, std::nullopt, false}))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_row);
    connect(m_row, &MainRow::selectRequested, this,
            [this] { m_store.setMainSelection(RowSelection::routeOf(m_content.id)); });
    connect(&m_store, &WibbeltStore::changed, this, &ProjectRow::refresh);
    refresh();
}

bool ProjectRow::isSelected() const
{
    return m_row->isSelected();
}

void ProjectRow::setTrailing(QWidget* trailing)
{
    m_row->setTrailing(trailing);
}

void ProjectRow::refresh()
{
    m_row->setSelected(RowSelection::selects(m_store.state().mainSelection, m_content.id));
}

} // namespace tavrin
