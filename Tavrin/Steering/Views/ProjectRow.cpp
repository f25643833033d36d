/*
 * Wraps the shared row for one project. A click only writes the project's route to the store; the
 * highlight follows when showSelection() is called.
 */
#include "Tavrin/Steering/Views/ProjectRow.h"

#include "Tavrin/DesignKit/MainRow.h"
#include "Tavrin/DesignKit/RowSelection.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QBoxLayout>

namespace tavrin {

// m_row reads m_content, so m_content must stay declared before it in the class.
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
    // Takes the current selection once, so a row built while its project is selected starts
    // highlighted.
    showSelection(m_store.state().mainSelection);
}

bool ProjectRow::isSelected() const
{
    return m_row->isSelected();
}

void ProjectRow::setTrailing(QWidget* trailing)
{
    m_row->setTrailing(trailing);
}

void ProjectRow::showSelection(const std::optional<QString>& selection)
{
    m_row->setSelected(RowSelection::selects(selection, m_content.id));
}

} // namespace tavrin
