#pragma once

// A project in a list of the main window: the shared row, selected while the main window's
// selection is the project's identifier, and selecting the project when clicked, so the detail
// column opens its page. The page that builds it gives the mark, the subtitle and the trailing
// controls, and tells it when the selection moves (a row does not listen to the store).

#include "Tavrin/DesignKit/RowMark.h"

#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>

namespace tavrin {

class MainRow;
class WibbeltStore;

class ProjectRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectRow)
public:
    struct Content {
        QUuid id;
        // The project's name: the title unless `title` is given.
        QString name;
        std::optional<RowMark> mark;
        std::optional<QString> title;
        QString subtitle;
    };

    ProjectRow(WibbeltStore& store, Content content, QWidget* parent = nullptr);

    MainRow& row() const { return *m_row; }
    bool isSelected() const;
    // Highlights the row when `selection` is its project's route.
    void showSelection(const std::optional<QString>& selection);
    // The row takes the widget as its trailing controls.
    void setTrailing(QWidget* trailing);

private:
    WibbeltStore& m_store;
    Content m_content;
    MainRow* m_row;
};

} // namespace tavrin
