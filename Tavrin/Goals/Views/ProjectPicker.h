#pragma once

// The project picker of the goal and to-do sheets: a search field above a list of projects. The
// lines are what `lines` gives for the search as it stands (ProjectPickerRows), and they are
// updated in place as the search or the owner's state changes, so the line the keys are on
// stays where it is. A click on a line, or Return on the current one, chooses it.

#include "Tavrin/Goals/ProjectPickerRows.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;

namespace tavrin {

class ChoiceList;

class ProjectPicker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectPicker)

public:
    using Lines = std::function<std::vector<ProjectPickerRow>(const QString& search)>;

    ProjectPicker(const QString& placeholder, int listHeight, Lines lines, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    ChoiceList* list() const { return m_list; }
    // The names listed, top to bottom.
    QStringList names() const;
    // The lines again, for the search as it stands.
    void refresh();
    // Chooses the line with this key, as a click on it does; false when none is listed.
    bool choose(const QString& key);

Q_SIGNALS:
    // A project folder, or none for a line that clears the project.
    void chosen(const std::optional<QString>& path);

private:
    Lines m_lines;
    std::vector<ProjectPickerRow> m_shown;
    QLineEdit* m_search;
    ChoiceList* m_list;
};

} // namespace tavrin
