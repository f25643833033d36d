#pragma once

// The brain page: the portfolio's graph of projects, themes, technologies and ideas as a map or
// a list, with the choices of what to show, the theme run, a search that filters the list and
// selects the first node it finds, and the inspector of the selected node beside it. The map,
// the list and the inspector share one selection. Built anew from the store each time it is shown.

#include <QWidget>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace tavrin {

class BrainInspector;
class BrainListModel;
class BrainMap;
class BrainStore;

class BrainPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrainPage)

public:
    explicit BrainPage(BrainStore& brain, bool startInList = false, QWidget* parent = nullptr);

    bool showsList() const;
    const std::optional<QString>& selected() const { return m_selected; }
    void select(const std::optional<QString>& id);

Q_SIGNALS:
    // "Open Project" in the inspector.
    void openProject(const QUuid& project);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeTopBar();
    QWidget* makeHeader();
    void showMode(bool list);
    void optionsToggled();
    void refresh();
    void refreshList();
    void refreshThemeButton();
    void showInspector();
    void search();
    void placeProgress();

    BrainStore& m_brain;
    std::optional<QString> m_selected;
    QToolButton* m_mapMode = nullptr;
    QToolButton* m_listMode = nullptr;
    QAction* m_ideas = nullptr;
    QAction* m_technology = nullptr;
    QAction* m_stopped = nullptr;
    QPushButton* m_findThemes = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_summary = nullptr;
    QStackedWidget* m_content = nullptr;
    BrainMap* m_map = nullptr;
    QTableView* m_list = nullptr;
    BrainListModel* m_rows = nullptr;
    QLabel* m_progress = nullptr;
    QWidget* m_divider = nullptr;
    BrainInspector* m_inspector = nullptr;
};

} // namespace tavrin
