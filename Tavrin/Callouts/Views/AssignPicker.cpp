/*
 * Offers the areas and projects that match a search and files one callout under the chosen one.
 * Each change of the search text, the book or the projects goes through redraw(), which computes
 * m_lines and turns them into rows with the same keys. A choice comes back as such a key, and
 * chosen() looks it up in m_lines, makes the assignment and then runs the callback.
 */
#include "Tavrin/Callouts/Views/AssignPicker.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/DesignKit/ChoiceList.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace tavrin {

AssignPicker::AssignPicker(WibbeltStore& store, QUuid id, std::function<void()> done, QWidget* parent)
    : QFrame(parent),
      m_store(store),
      m_id(id),
      m_done(std::move(done)),
      m_field(new QLineEdit),
      m_choices(new ChoiceList)
{
    setObjectName(QStringLiteral("assignPicker"));
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(300);
    m_field->setObjectName(QStringLiteral("assignSearch"));
    m_field->setPlaceholderText(QStringLiteral("Search project or area"));
    m_choices->setObjectName(QStringLiteral("assignChoices"));
    m_choices->fitRows();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    column->addWidget(m_field);
    column->addWidget(m_choices);
    column->addStretch();
    connect(m_field, &QLineEdit::textChanged, this, &AssignPicker::redraw);
    connect(m_choices, &ChoiceList::chosen, this, &AssignPicker::chosen);
    CalloutStore& callouts = store.slice<CalloutStore>();
    connect(&callouts, &CalloutStore::paraChanged, this, &AssignPicker::redraw);
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Projects))
            redraw();
    });
    redraw();
}

void AssignPicker::setQuery(const QString& query)
{
    m_field->setText(query);
}

void AssignPicker::redraw()
{
    const CalloutStore& callouts = m_store.slice<CalloutStore>();
    // The lines are kept beside the rows because a row carries only key and caption, while
    // chosen() needs the area or project behind the key.
    m_lines = AssignChoices::of(m_field->text(), m_store.state().cachedFolders, callouts.para().book()).lines();
    std::vector<ListRow> rows;
    for (const AssignChoices::Line& line : m_lines) {
        if (line.heading) {
            rows.push_back(ListRow::section(line.key, line.text));
            continue;
        }
        rows.push_back(ChoiceList::choice(line.key, line.text));
    }
    m_choices->rows().setRows(std::move(rows));
}

void AssignPicker::chosen(const QString& key)
{
    // The pointer leads into m_lines and holds only until the next redraw(). A key without a line
    // assigns nothing and leaves the callback unrun.
    const AssignChoices::Line* line = lineWithKey(m_lines, key);
    if (!line)
        return;
    CalloutStore& callouts = m_store.slice<CalloutStore>();
    // Each lands by itself; the page follows the store.
    if (line->area)
        callouts.changes().assignCalloutToArea(m_id, *line->area);
    else if (line->project)
        callouts.changes().assignCalloutToProject(m_id, *line->project);
    // Calling an empty std::function throws. CalloutPage creates the picker without a callback and
    // sets one afterwards.
    if (m_done)
        m_done();
}

QStringList AssignPicker::texts() const
{
    return m_choices->rows().texts();
}

} // namespace tavrin
