#pragma once

// The sheet in which a to-do is written or changed: the text, whether and on which day it is
// due (with Today, Tomorrow and Next Week), its project (picked from the known projects, or
// none) and a note. Nothing is written until Save, which hands the to-do to the store; Save
// stays off while the text is blank. Cancel and Escape close without saving. Either way the
// store's request is let go.

#include "Tavrin/Goals/TodoDraft.h"
#include "Tavrin/Goals/TodoSheetRequest.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace tavrin {

class ChoiceList;
class ProjectPicker;
class RefusalLine;
class TodoStore;

class TodoEditor final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoEditor)

public:
    TodoEditor(TodoStore& todos, TodoSheetRequest request, QWidget* parent = nullptr);

    const TodoSheetRequest& request() const { return m_request; }
    const TodoDraft& draft() const { return m_draft; }

    QLineEdit* textField() const { return m_text; }
    QCheckBox* dateToggle() const { return m_hasDate; }
    QDateEdit* dateField() const { return m_date; }
    QPlainTextEdit* noteField() const { return m_note; }
    RefusalLine* refusalLine() const { return m_refusal; }
    QLabel* projectLabel() const { return m_projectName; }
    QPushButton* saveButton() const { return m_save; }
    // The project picker, shown after "Change…"; its search field and list.
    ProjectPicker* projectPicker() const { return m_picker; }
    QLineEdit* projectSearch() const;
    ChoiceList* projectList() const;

    void save();
    void cancel();
    // Escape and the window's close: as Cancel.
    void reject() override;
    // Today, Tomorrow, Next Week: now moved by that many days.
    void setDueDaysAhead(int days);
    // The picker's choice: a project path, or none for "No project".
    void chooseProject(const std::optional<QString>& path);
    void openProjectPicker();
    // Closes the picker without a choice; the project stays.
    void closeProjectPicker();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* dateSection();
    QWidget* projectSection();
    QWidget* noteSection();
    QLayout* buttons();
    void refresh();
    void releaseRequest();

    TodoStore& m_todos;
    TodoSheetRequest m_request;
    TodoDraft m_draft;

    QLineEdit* m_text = nullptr;
    QCheckBox* m_hasDate = nullptr;
    QWidget* m_dateLine = nullptr;
    QDateEdit* m_date = nullptr;
    QLabel* m_projectName = nullptr;
    QPushButton* m_change = nullptr;
    ProjectPicker* m_picker = nullptr;
    QPlainTextEdit* m_note = nullptr;
    RefusalLine* m_refusal = nullptr; // a note past the cap on handed texts
    QPushButton* m_save = nullptr;
};

} // namespace tavrin
