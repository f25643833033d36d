#pragma once

// The page of one PARA area: its projects (remove, or search and add), its open callouts and
// the bar to rename or delete it. Built once, it follows the book and the callouts in place:
// its lists are models on the kit's list view, and the search narrows the offered projects'
// filter; the fields keep their text and focus throughout. Above it, as on the areas' list, a
// book the file did not take.

#include "Tavrin/Records/ParaBook.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavrin {

class CalloutStore;
class DetailPage;
class RowFilterModel;
class RowListView;

class AreaPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AreaPage)

public:
    AreaPage(CalloutStore& callouts, const QUuid& id, QWidget* parent = nullptr);

    QLineEdit& queryField() const { return *m_query; }
    QLineEdit& renameField() const { return *m_rename; }
    QPushButton& renameButton() const { return *m_renameButton; }
    // The area's projects, the projects the search offers and its open callouts.
    RowListView& projectList() const { return *m_projects; }
    RowListView& offerList() const { return *m_offers; }
    RowListView& calloutList() const { return *m_callouts; }
    // The names of the projects the search offers, in order.
    QStringList offered() const;
    // Asks first; confirmed, the selection is emptied and then the area deleted.
    void askToDelete();
    void rename();
    // Brings the texts and lists in line with the book and the callouts.
    void refresh();

private:
    QWidget* projectsBlock();
    QWidget* calloutsBlock();
    void applyQuery();
    void showGone();
    void projectAction(const QString& key, const QString& action);
    void offerChosen(const QString& key);
    void calloutAction(const QString& key, const QString& action);

    CalloutStore& m_slice;
    QUuid m_id;
    RowListView* m_notices;
    QLineEdit* m_query;
    QLineEdit* m_rename;
    QPushButton* m_renameButton;
    QWidget* m_bar;
    QWidget* m_noProjects;
    RowListView* m_projects;
    RowListView* m_offers;
    RowFilterModel* m_offerFilter;
    RowListView* m_callouts;
    QWidget* m_calloutsBlock;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_page;
    bool m_gone = false;
};

} // namespace tavrin
