/*
 * Edits a draft of one to-do in a dialog and hands it to the store on saving. The constructor
 * builds the sections, their handlers write what the user enters into m_draft, and refresh()
 * carries the draft back to the widgets that depend on it. save() checks the text and then the
 * note before it writes; both save() and cancel() let go of the store's request before the dialog
 * ends. The project picker opens inside the sheet and reads its folders from the store behind the
 * to-dos.
 */
#include "Tavrin/Goals/Views/TodoEditor.h"

#include "Tavrin/DesignKit/ChoiceList.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/RefusalLine.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Goals/ProjectPickerRows.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Views/ProjectPicker.h"
#include "Tavrin/Goals/Views/SheetParts.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "portfolio-library/HandedText.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tavrin {

namespace {

constexpr int sheetWidth = 440;
constexpr int noteHeight = 80;
// The height of the picker's list alone; the search field comes on top of it.
constexpr int pickerHeight = 240;

KitLabel* label(const QString& text, QFont::Weight weight = QFont::Normal)
{
    auto* label = new KitLabel(text);
    label->points(13, weight);
    return label;
}

} // namespace

// The draft is made from m_request, since `request` has been moved from by then. This relies on
// m_request being declared before m_draft in the class.
TodoEditor::TodoEditor(TodoStore& todos, TodoSheetRequest request, QWidget* parent)
    : QDialog(parent),
      m_todos(todos),
      m_request(std::move(request)),
      m_draft(TodoDraft::of(m_request.todo, todos.now()))
{
    setObjectName(QStringLiteral("todoEditor"));
    setWindowTitle(m_request.isNew ? QStringLiteral("New To-Do") : QStringLiteral("Change To-Do"));
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto* heading = new KitLabel(windowTitle());
    heading->style(TextStyle::headline);
    column->addWidget(heading);

    m_text = new QLineEdit(m_draft.text);
    m_text->setPlaceholderText(QStringLiteral("What has to happen?"));
    // Connected after the field has its first text: refresh() uses the Save button, the date line
    // and the project name, which do not exist yet.
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_draft.text = text;
        refresh();
    });
    connect(m_text, &QLineEdit::returnPressed, this, &TodoEditor::save);
    column->addWidget(m_text);
    column->addWidget(dateSection());
    column->addWidget(projectSection());
    column->addWidget(noteSection());
    column->addLayout(buttons());
    // The first refresh has to wait until the sections and the buttons are built, as it uses
    // widgets from several of them.
    refresh();
}

QWidget* TodoEditor::dateSection()
{
    QVBoxLayout* lines = nullptr;
    QWidget* section = SheetParts::column(6, lines);
    m_hasDate = new QCheckBox(QStringLiteral("On a Date"));
    m_hasDate->setChecked(m_draft.hasDate);
    // Switching the date off leaves the draft's due day as it is, so switching it on again brings
    // back the same day.
    connect(m_hasDate, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.hasDate = on;
        refresh();
    });
    lines->addWidget(m_hasDate);

    QHBoxLayout* line = nullptr;
    m_dateLine = SheetParts::line(12, line);
    m_date = new QDateEdit;
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("ddd, MMM d, yyyy"));
    m_date->setAccessibleName(QStringLiteral("Date")); // its label, not shown
    connect(m_date, &QDateEdit::dateChanged, this, [this](QDate day) {
        const LocalCalendar& calendar = m_todos.calendar();
        // Another day replaces the due time with the start of that day; the draft's own day keeps
        // whatever time it has.
        if (calendar.dayOf(m_draft.due) != day)
            m_draft.due = calendar.startOf(day);
    });
    line->addWidget(m_date);
    const std::pair<const char*, int> quick[] = {{"Today", 0}, {"Tomorrow", 1}, {"Next Week", 7}};
    for (const auto& [caption, days] : quick) {
        auto* button = new LinkButton(QString::fromLatin1(caption), 12);
        // The number is copied into the handler, since `quick` ends with this function.
        connect(button, &QPushButton::clicked, this, [this, days = days] { setDueDaysAhead(days); });
        line->addWidget(button);
    }
    line->addStretch();
    lines->addWidget(m_dateLine);
    return section;
}

QWidget* TodoEditor::projectSection()
{
    QVBoxLayout* lines = nullptr;
    QWidget* section = SheetParts::column(6, lines);
    QHBoxLayout* line = nullptr;
    lines->addWidget(SheetParts::line(10, line));
    line->addWidget(label(QStringLiteral("Project")));
    auto* name = label(QString(), QFont::DemiBold);
    name->setObjectName(QStringLiteral("todoProjectName"));
    m_projectName = name;
    line->addWidget(m_projectName);
    m_change = new LinkButton(QStringLiteral("Change…"), 12);
    connect(m_change, &QPushButton::clicked, this, [this] {
        // isHidden() tells whether the picker itself was hidden, so the test also holds while the
        // whole sheet is not on screen.
        if (m_picker->isHidden())
            openProjectPicker();
        else
            closeProjectPicker();
    });
    line->addWidget(m_change);
    line->addStretch();

    // Shown below the line while picking, so it never covers the other fields.
    m_picker = new ProjectPicker(QStringLiteral("Find a project"), pickerHeight, [this](const QString& search) {
        // The folders are read anew on each call, so refreshing the picker is enough to pick up a
        // change in them.
        return projectPickerRows::forTodo(m_todos.store().state().cachedFolders, search);
    });
    m_picker->setObjectName(QStringLiteral("todoProjectPicker"));
    connect(m_picker, &ProjectPicker::chosen, this, &TodoEditor::chooseProject);
    // An open picker follows the watched projects; the line the keys are on stays.
    connect(&m_todos.store(), &WibbeltStore::changed, m_picker, [this](StoreAspects aspects) {
        // A hidden picker can wait, since openProjectPicker() refreshes it before showing it.
        if (aspects.testFlag(StoreAspect::Projects) && !m_picker->isHidden())
            m_picker->refresh();
    });
    m_picker->hide();
    lines->addWidget(m_picker);
    return section;
}

QWidget* TodoEditor::noteSection()
{
    QVBoxLayout* lines = nullptr;
    QWidget* section = SheetParts::column(4, lines);
    lines->addWidget(label(QStringLiteral("Note")));
    m_note = new QPlainTextEdit(m_draft.note);
    m_note->setObjectName(QStringLiteral("todoNoteField"));
    SheetParts::filled(*m_note, 0.4, 4);
    m_note->setFont(bfont(this, 13));
    m_note->setFixedHeight(noteHeight);
    // The length of the note is not checked while typing but in save().
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] { m_draft.note = m_note->toPlainText(); });
    lines->addWidget(m_note);
    m_refusal = new RefusalLine(QStringLiteral("todoNoteRefusal"));
    lines->addWidget(m_refusal);
    return section;
}

QLayout* TodoEditor::buttons()
{
    auto* line = new QHBoxLayout;
    line->addStretch();
    QPushButton* cancel = nullptr;
    SheetParts::closingButtons(*line, QStringLiteral("Save"), cancel, m_save);
    connect(cancel, &QPushButton::clicked, this, &TodoEditor::cancel);
    connect(m_save, &QPushButton::clicked, this, &TodoEditor::save);
    return line;
}

void TodoEditor::refresh()
{
    m_save->setEnabled(m_draft.canSave());
    m_dateLine->setVisible(m_draft.hasDate);
    // Without the blocker, setting the date here would come back through dateChanged as if the
    // user had picked it.
    const QSignalBlocker quiet(m_date);
    m_date->setDate(m_todos.calendar().dayOf(m_draft.due));
    // A project without a known name and one with an empty name both read "None", as does no
    // project.
    const std::optional<QString> name = m_todos.projectName(m_draft.project);
    m_projectName->setText(name && !name->isEmpty() ? *name : QStringLiteral("None"));
}

void TodoEditor::setDueDaysAhead(int days)
{
    // Counted from now and not from the day in the field: on the 10th, "Next Week" gives the 17th
    // however often it is pressed.
    m_draft.due = TodoDraft::daysAhead(m_todos.now(), days, m_todos.calendar());
    refresh();
}

QLineEdit* TodoEditor::projectSearch() const
{
    return m_picker->searchField();
}

ChoiceList* TodoEditor::projectList() const
{
    return m_picker->list();
}

void TodoEditor::openProjectPicker()
{
    // Clearing refreshes the lines through textChanged if there was text to clear; on an empty
    // field nothing is signalled, so the call below is needed.
    m_picker->searchField()->clear();
    m_picker->refresh(); // the projects may have changed since it was last open
    m_picker->show();
    m_picker->searchField()->setFocus();
}

void TodoEditor::closeProjectPicker()
{
    m_picker->hide();
    // The sheet grew for the picker; without it, it takes its own height again, once every
    // layout between the picker and the sheet has dropped it.
    for (QWidget* holder = m_picker->parentWidget(); holder; holder = holder->parentWidget()) {
        // Hiding the picker leaves the layouts to be redone later. They are redone here at once,
        // from the inside out, or adjustSize() would go by a height that still counts the picker.
        if (holder->layout())
            holder->layout()->activate();
        // Stops at the sheet, so the layouts of the window it belongs to are not touched.
        if (holder == this)
            break;
    }
    adjustSize();
    // The search field may have had the focus and is hidden now.
    m_text->setFocus();
}

void TodoEditor::chooseProject(const std::optional<QString>& path)
{
    m_draft.project = path;
    closeProjectPicker();
    refresh();
}

void TodoEditor::save()
{
    // Return in the text field calls this directly, so a disabled Save button does not hold it
    // back.
    if (!m_draft.canSave())
        return; // a blank text: the sheet stays open
    // The text field holds at most 32,767 characters; the note, as it would be stored, is
    // refused whole before the record, its words kept in the field.
    if (const QString note = m_draft.note.trimmed(); !handedText::fits(note)) {
        // Nothing has been written and the request is still held, so the user can shorten the note
        // and save again.
        m_refusal->say(handedText::refusedWhole(QStringLiteral("Not saved"), note.size()));
        return;
    }
    m_refusal->clear();
    // Applied to the to-do as it stands now: a reminder or "done" set while the editor was
    // open stays.
    m_todos.saveDraft(m_request.todo, m_draft);
    // Let go before accept(), which signals the end of the dialog; whoever listens then no longer
    // finds this request in the store.
    releaseRequest();
    accept();
}

void TodoEditor::cancel()
{
    releaseRequest();
    // The base class is named on purpose: a plain reject() would reach the override, which calls
    // cancel() again without end.
    QDialog::reject();
}

void TodoEditor::reject()
{
    cancel();
}

// Escape closes an open project picker first, as it would close a popover, and keeps the project.
void TodoEditor::keyPressEvent(QKeyEvent* event)
{
    // This Escape is used up by the picker. The next one goes on to QDialog, which calls reject()
    // and so cancels the sheet.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !m_picker->isHidden()) {
        closeProjectPicker();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TodoEditor::releaseRequest()
{
    // Another request may have taken the place of this one in the store; its id differs and it
    // stays.
    if (m_todos.todoSheet() && m_todos.todoSheet()->id == m_request.id)
        m_todos.setTodoSheet(std::nullopt);
}

} // namespace tavrin
