/*
 * Lists what the owner's callback gives for the search text and turns a chosen key back into a
 * project path. The lines last given stay in m_shown, where choose() looks up the key for clicks
 * and direct calls alike.
 */
#include "Tavrin/Goals/Views/ProjectPicker.h"

#include "Tavrin/DesignKit/ChoiceList.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tavrin {

ProjectPicker::ProjectPicker(const QString& placeholder, int listHeight, Lines lines, QWidget* parent)
    : QWidget(parent), m_lines(std::move(lines)), m_search(new QLineEdit(this)), m_list(new ChoiceList(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_search->setPlaceholderText(placeholder);
    m_list->setFixedHeight(listHeight);
    column->addWidget(m_search);
    column->addWidget(m_list);
    connect(m_search, &QLineEdit::textChanged, this, &ProjectPicker::refresh);
    connect(m_list, &ChoiceList::chosen, this, [this](const QString& key) { choose(key); });
    // This already calls the callback, so whatever it reads must be ready before the picker is
    // made.
    refresh();
}

QStringList ProjectPicker::names() const
{
    QStringList names;
    for (const ListRow& row : m_list->rows().rows())
        names << row.title;
    return names;
}

void ProjectPicker::refresh()
{
    m_shown = m_lines(m_search->text());
    std::vector<ListRow> rows;
    for (const ProjectPickerRow& line : m_shown) {
        ListRow row = ChoiceList::choice(line.key, line.name);
        row.tooltip = line.tooltip;
        rows.push_back(std::move(row));
    }
    m_list->rows().setRows(std::move(rows));
}

bool ProjectPicker::choose(const QString& key)
{
    // The key is looked up among the lines on show, so a project that the search leaves out cannot
    // be chosen.
    const ProjectPickerRow* line = lineWithKey(m_shown, key);
    if (!line)
        return false;
    // The owner may change what is listed; the line goes with the list's next update.
    const std::optional<QString> path = line->path;
    Q_EMIT chosen(path);
    return true;
}

} // namespace tavrin
