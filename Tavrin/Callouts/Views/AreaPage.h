#pragma once

// The page of one PARA area: its projects (remove, or search and add), its open callouts and
// the bar to rename or delete it. It follows the book and the callouts; the search and the new
// name survive every redraw.

#include "Tavrin/Callouts/ParaBook.h"
#include "portfolio-library/Callouts/Find.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <vector>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavrin {

class CalloutStore;

class AreaPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AreaPage)

public:
    AreaPage(CalloutStore& callouts, const QUuid& id, QWidget* parent = nullptr);

    QLineEdit& queryField() const { return *m_query; }
    QLineEdit& renameField() const { return *m_rename; }
    QPushButton& renameButton() const { return *m_renameButton; }
    // The project buttons the search offers, in order.
    QStringList offered() const;
    // Asks first; confirmed, the selection is emptied and then the area deleted.
    void askToDelete();
    void rename();
    void rebuild();

private:
    QWidget* projectsBlock(const ParaBook::Area& area);
    QWidget* calloutsBlock(const std::vector<Find>& open);

    CalloutStore& m_callouts;
    QUuid m_id;
    QLineEdit* m_query;
    QLineEdit* m_rename;
    QPushButton* m_renameButton;
    QWidget* m_bar;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_page;
};

} // namespace tavrin
