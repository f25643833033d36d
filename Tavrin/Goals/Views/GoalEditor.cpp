/*
 * Edits its own copy of a goal's due day and projects plus the text in its field, and writes to
 * the store only in save() or on a confirmed removeGoal(). The constructor settles due day and
 * projects, builds the sections, then fills them with the refresh methods. From then on setDue(),
 * choose() and unchoose() change the members first and redraw from them, so those widgets follow
 * the members and not the reverse. Saving, removing and rejecting each let the store's request go
 * before the dialog closes.
 */
#include "Tavrin/Goals/Views/GoalEditor.h"

#include "Tavrin/DesignKit/ChoiceList.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/GrowingTextField.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/RefusalLine.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Goals/GoalDates.h"
#include "Tavrin/Goals/GoalProjectSearch.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/Goals/ProjectPickerRows.h"
#include "Tavrin/Goals/Views/GoalMonthPicker.h"
#include "Tavrin/Goals/Views/ProjectPicker.h"
#include "Tavrin/Goals/Views/SheetParts.h"
#include "portfolio-library/HandedText.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tavrin {

namespace {

const QString removeCaption = QStringLiteral("Remove Goal");
const QString confirmCaption = QStringLiteral("Remove for Good?");
constexpr int fieldInset = 10;
// About three lines of projects; the list scrolls for more.
constexpr int candidatesHeight = 106;

KitLabel* sectionTitle(const QString& text)
{
    auto* label = new KitLabel(text);
    label->points(13, QFont::DemiBold);
    return label;
}

} // namespace

GoalEditor::GoalEditor(GoalStore& goals, std::vector<SteeringItem> items, GoalSheetRequest request, QWidget* parent)
    : QDialog(parent), m_goals(goals), m_items(std::move(items)), m_request(std::move(request))
{
    setObjectName(QStringLiteral("goalEditor"));
    setWindowTitle(m_request.goal ? QStringLiteral("Change Goal") : QStringLiteral("New Goal"));
    // Its least height is what its layout needs: a fixed floor below that would let the window
    // squeeze the month's grid over the rows below it and cut its last week.
    setFixedWidth(600);
    const QDateTime now = m_goals.now();
    // Due and projects must be settled before the sections are built: whenSection() passes m_due
    // to the month picker as its first selection, and the refresh calls below draw both.
    if (m_request.goal) {
        m_projects = m_request.goal->projects;
        m_due = m_request.goal->due; // an overdue goal keeps its day until the user picks another
    } else {
        m_due = m_goals.calendar().addDays(now, 30);
        if (m_request.project) {
            // The request names a project by id while m_projects holds paths. An id that is not
            // among the items leaves the list empty.
            const auto row = std::find_if(m_items.begin(), m_items.end(),
                                          [this](const SteeringItem& item) { return item.id == *m_request.project; });
            if (row != m_items.end())
                m_projects = {row->path};
        }
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    page->setSpacing(18);
    auto* title = new KitLabel(windowTitle());
    title->points(22, QFont::Bold);
    page->addWidget(title);
    page->addWidget(whatSection());
    page->addWidget(whenSection());
    page->addWidget(projectsSection());
    page->addLayout(buttons());
    // Has to follow buttons(): setting the text fires textChanged, and refreshSave() then
    // dereferences m_save.
    if (m_request.goal)
        m_text->setPlainText(m_request.goal->text);
    refreshDue();
    refreshProjects();
    // Needed for a new goal, whose empty field has fired no textChanged: it starts with Save
    // disabled.
    refreshSave();
    m_text->setFocus();
}

QWidget* GoalEditor::whatSection()
{
    QVBoxLayout* lines = nullptr;
    QWidget* box = SheetParts::column(8, lines);
    lines->addWidget(sectionTitle(QStringLiteral("What should be reached?")));
    // Return saves, as anywhere in the sheet; Shift+Return breaks the line.
    auto* text = new GrowingTextField(QStringLiteral("For example: ten paying customers, or iOS live"),
                                      GrowingTextField::Enter::submits);
    connect(text, &GrowingTextField::submitted, this, &GoalEditor::save);
    text->setObjectName(QStringLiteral("goalText"));
    SheetParts::filled(*text, 0.5, fieldInset);
    text->setFont(bfont(this, 15));
    text->setLeastLines(2);
    m_text = text;
    connect(m_text, &QPlainTextEdit::textChanged, this, &GoalEditor::refreshSave);
    lines->addWidget(m_text);
    m_refusal = new RefusalLine(QStringLiteral("goalTextRefusal"));
    lines->addWidget(m_refusal);
    return box;
}

QWidget* GoalEditor::whenSection()
{
    QVBoxLayout* lines = nullptr;
    QWidget* box = SheetParts::column(10, lines);
    lines->addWidget(sectionTitle(QStringLiteral("By when?")));
    auto* presets = new QHBoxLayout;
    presets->setSpacing(6);
    for (const GoalDates::Preset& preset : GoalDates::presets(m_goals.now(), m_goals.calendar())) {
        auto* button = new QPushButton(preset.label);
        button->setObjectName(QStringLiteral("preset:") + preset.label);
        // Push buttons in a dialog are auto-default unless told otherwise, so Return could press a
        // preset instead of saving.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, date = preset.date] { setDue(date, true); });
        presets->addWidget(button);
        m_presets.push_back(button);
    }
    presets->addStretch();
    lines->addLayout(presets);

    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    m_picker = new GoalMonthPicker(
        m_goals.calendar(), [this] { return m_goals.now(); }, m_due);
    connect(m_picker, &GoalMonthPicker::picked, this, [this](const QDateTime& day) { setDue(day, true); });
    row->addWidget(m_picker, 0, Qt::AlignTop);
    QVBoxLayout* texts = nullptr;
    QWidget* side = SheetParts::column(4, texts);
    texts->setContentsMargins(0, 6, 0, 0);
    m_dueLabel = new QLabel;
    m_dueLabel->setObjectName(QStringLiteral("dueText"));
    m_dueLabel->setFont(bfont(this, 15, QFont::Medium));
    m_dueLabel->setWordWrap(true);
    m_distance = new QLabel;
    m_distance->setObjectName(QStringLiteral("distanceText"));
    m_distance->setFont(bfont(this, 13));
    Color::setTextColor(m_distance, Color::secondary(palette()));
    texts->addWidget(m_dueLabel);
    texts->addWidget(m_distance);
    texts->addStretch();
    row->addWidget(side, 1, Qt::AlignTop);
    lines->addLayout(row);
    return box;
}

QWidget* GoalEditor::projectsSection()
{
    QVBoxLayout* lines = nullptr;
    QWidget* box = SheetParts::column(8, lines);
    lines->addWidget(sectionTitle(QStringLiteral("Which projects does it touch? (optional)")));
    m_chosen = new QVBoxLayout;
    m_chosen->setSpacing(8);
    lines->addLayout(m_chosen);
    // The rows are computed from m_items and m_projects through this callback, so a change to
    // m_projects shows once the picker is refreshed, as refreshProjects() does.
    m_candidates = new ProjectPicker(QStringLiteral("Search all projects"), candidatesHeight,
                                     [this](const QString& search) {
                                         return projectPickerRows::forGoal(m_items, m_projects, search, m_goals.now());
                                     });
    m_candidates->list()->setObjectName(QStringLiteral("projectCandidates"));
    m_search = m_candidates->searchField();
    m_search->setObjectName(QStringLiteral("projectSearch"));
    SheetParts::filled(*m_search, 0.5, fieldInset);
    m_search->setFont(bfont(this, 14));
    // Always there: the short list shows that more lines lie below.
    m_candidates->list()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(m_candidates, &ProjectPicker::chosen, this, [this](const std::optional<QString>& path) {
        if (path)
            choose(*path);
    });
    lines->addWidget(m_candidates);
    return box;
}

QLayout* GoalEditor::buttons()
{
    auto* row = new QHBoxLayout;
    // m_remove stays null for a new goal, which is why removeGoal() tests the goal before it
    // touches the button.
    if (m_request.goal) {
        m_remove = new QPushButton(removeCaption);
        m_remove->setObjectName(QStringLiteral("removeGoal"));
        m_remove->setAutoDefault(false);
        connect(m_remove, &QPushButton::clicked, this, &GoalEditor::removeGoal);
        row->addWidget(m_remove);
    }
    row->addStretch();
    SheetParts::closingButtons(*row, QStringLiteral("Save Goal"), m_cancel, m_save);
    connect(m_cancel, &QPushButton::clicked, this, &GoalEditor::cancel);
    connect(m_save, &QPushButton::clicked, this, &GoalEditor::save);
    return row;
}

QString GoalEditor::dueText() const
{
    return GoalDates::longDay(m_due, m_goals.calendar());
}

QString GoalEditor::distanceText() const
{
    const QDateTime now = m_goals.now();
    // status() gets a throwaway goal that carries just the due day, since the edited day may
    // differ from the stored one. Due yesterday gives -1 and takes this branch; due today gives 0
    // and is worded by distance().
    if (m_goals.calendar().daysBetween(now, m_due) < 0) // kept from an overdue goal
        return Goals::status(Goal{.due = m_due}, now, m_goals.calendar()).label();
    return GoalDates::distance(m_due, now, m_goals.calendar());
}

QStringList GoalEditor::highlightedPresets() const
{
    QStringList on;
    for (const QPushButton* button : m_presets) {
        if (button->property("highlighted").toBool())
            on << button->text();
    }
    return on;
}

QPushButton* GoalEditor::presetButton(const QString& label) const
{
    return findChild<QPushButton*>(QStringLiteral("preset:") + label);
}

void GoalEditor::setDue(const QDateTime& due, bool byUser)
{
    m_due = due;
    // Sticky: once the user has picked, no later call turns it back, and save() uses it to decide
    // whether an existing goal's due is rewritten.
    m_dueChosen = m_dueChosen || byUser;
    // Does not emit picked(), so a day clicked in the picker comes back here once and the round
    // ends.
    m_picker->setSelection(due);
    refreshDue();
}

void GoalEditor::refreshDue()
{
    m_dueLabel->setText(dueText());
    m_distance->setText(distanceText());
    const auto presets = GoalDates::presets(m_goals.now(), m_goals.calendar());
    const QString accent = Color::css(palette().color(QPalette::Highlight));
    // Buttons and presets are paired by position, so presets() must keep the order it had in
    // whenSection().
    for (std::size_t at = 0; at < m_presets.size() && at < presets.size(); ++at) {
        // Compared by day, so a date picked in the month view lights the preset that falls on it,
        // and two presets on one day would both light.
        const bool on = m_goals.calendar().sameDay(presets[at].date, m_due);
        m_presets[at]->setProperty("highlighted", on);
        m_presets[at]->setStyleSheet(on ? QStringLiteral("QPushButton { color: %1; font-weight: 600; }").arg(accent)
                                        : QString());
    }
}

void GoalEditor::refreshProjects()
{
    WidgetSwap::clear(*m_chosen); // later: the clicked "Remove" is among them
    for (const QString& path : m_projects) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* folder = new SymbolIcon(QStringLiteral("folder"), 14);
        folder->setTone(KitLabel::Tone::secondary);
        auto* name = new KitLabel(GoalProjectSearch::nameOf(m_items, path));
        name->points(14);
        auto* remove = new LinkButton(QStringLiteral("Remove"), 12);
        remove->setObjectName(QStringLiteral("remove:") + path);
        // The path is copied into the handler because unchoose() removes the very entry of
        // m_projects that the loop variable refers to.
        connect(remove, &QPushButton::clicked, this, [this, path] { unchoose(path); });
        line->addWidget(folder);
        line->addWidget(name, 1);
        line->addWidget(remove);
        m_chosen->addLayout(line);
    }
    m_candidates->refresh();
}

void GoalEditor::refreshSave()
{
    m_save->setEnabled(!m_text->toPlainText().trimmed().isEmpty());
}

void GoalEditor::choose(const QString& path)
{
    // Choosing a project twice keeps one entry. The path is added before the search is cleared, so
    // the refresh which that sets off already sees it.
    if (!m_projects.contains(path))
        m_projects << path;
    m_search->clear(); // refreshes the lists
    // Still needed: clearing an empty search signals nothing, and the lines of chosen projects are
    // rebuilt by this call.
    refreshProjects();
}

void GoalEditor::unchoose(const QString& path)
{
    m_projects.removeAll(path);
    refreshProjects();
}

void GoalEditor::save()
{
    // Return reaches save() through the field's signal, past the disabled button, so blank text is
    // stopped here again.
    const QString text = m_text->toPlainText().trimmed();
    if (text.isEmpty())
        return;
    // Refused whole before the record; the words stay in the field and the sheet stays open.
    if (!handedText::fits(text)) {
        m_refusal->say(handedText::refusedWhole(QStringLiteral("Not saved"), text.size()));
        return;
    }
    m_refusal->clear();
    // Starts from the goal in the request so that whatever the sheet does not edit is carried
    // over; a new goal gets its setAt here.
    Goal goal = m_request.goal.value_or(Goal{.setAt = m_goals.now()});
    goal.text = text;
    // An existing goal whose day was not touched keeps its due exactly as stored. A picked one is
    // moved to the start of its day: 5 March 15:00 becomes the first moment of 5 March, even if
    // the user picks the same day again.
    if (m_dueChosen || !m_request.goal)
        goal.due = m_goals.calendar().startOfDay(m_due);
    goal.projects = m_projects;
    m_goals.saveGoal(goal);
    // accept() does not pass through reject(), so the request is released by hand here and in
    // removeGoal().
    releaseRequest();
    accept();
}

void GoalEditor::removeGoal()
{
    if (!m_request.goal)
        return;
    if (!m_confirmingRemove) {
        m_confirmingRemove = true;
        m_remove->setText(confirmCaption);
        return;
    }
    m_goals.deleteGoal(*m_request.goal);
    releaseRequest();
    accept();
}

void GoalEditor::cancel()
{
    reject();
}

void GoalEditor::reject()
{
    // cancel(), Escape and closing the window arrive here, so one release covers them. It goes
    // before the base call, which hides the dialog.
    releaseRequest();
    QDialog::reject();
}

void GoalEditor::releaseRequest()
{
    // The ids are compared so that a sheet closing late cannot clear a newer request: if the store
    // holds another id by then, that one stays.
    if (m_goals.goalSheet() && m_goals.goalSheet()->id == m_request.id)
        m_goals.setGoalSheet(std::nullopt);
}

} // namespace tavrin
