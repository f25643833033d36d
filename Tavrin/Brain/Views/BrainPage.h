#pragma once

// The brain page: the portfolio as a map of projects, themes, technologies and ideas, with a
// search that selects the first node it finds and a line that says what is selected. Built
// anew from the store each time it is shown.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace tavrin {

class BrainMap;
class BrainStore;

class BrainPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrainPage)

public:
    BrainPage(BrainStore& brain, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void showSelection();
    void search();

    BrainStore& m_brain;
    QLineEdit* m_search = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_selection = nullptr;
    BrainMap* m_map = nullptr;
};

} // namespace tavrin
