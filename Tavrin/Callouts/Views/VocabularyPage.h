#pragma once

// The project vocabulary page: every known project with its aliases and tags, searchable; the
// buttons that create the missing vocabulary, recreate all or redo one project; "Cancel" and
// the progress while a build runs. Built once, it follows the book and the build in place; the
// search field narrows the list's filter, never builds the page again. Each showing drops the
// entries of projects no longer known.

#include <QHash>
#include <QWidget>

class QLineEdit;

namespace tavrin {

class CalloutStore;
class DetailPage;
class PartSlot;
class RowFilterModel;
class RowListView;

class VocabularyPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VocabularyPage)

public:
    explicit VocabularyPage(CalloutStore& callouts, QWidget* parent = nullptr);

    QLineEdit& queryField() const { return *m_query; }
    RowListView& list() const { return *m_list; }
    // The projects the search lets through, in order.
    const RowFilterModel& shownRows() const { return *m_filter; }
    // Brings the counts, the buttons, the progress and the rows in line with the book and the build.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyQuery();
    QWidget* buttons();
    QWidget* progressBlock();
    void redo(const QString& key, const QString& action);

    CalloutStore& m_callouts;
    QLineEdit* m_query;
    PartSlot* m_buttons;
    PartSlot* m_progress;
    RowListView* m_list;
    RowFilterModel* m_filter;
    DetailPage* m_page;
    // What the search looks through, by row key.
    QHash<QString, QString> m_searchTexts;
    quint64 m_progressShown = 0;
};

} // namespace tavrin
