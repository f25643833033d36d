/*
 * Shows a span of weeks in a grid beside a column of open to-dos and goals, with a header for
 * paging and for creating entries. The only view state kept here is the start of the span: shift()
 * and today() move it, and refresh() derives the title, grid and side column from it and the
 * stores. Changes of goals, to-dos or the day run the same refresh() without moving the span.
 * Clicks go the other way, as routes to the main window or requests to the goal store, whose
 * signals bring the result back.
 */
#include "Tavrin/Goals/Views/GoalsCalendarPage.h"
#include "Tavrin/DesignKit/LiveReachArea.h"

#include "Tavrin/Goals/TodoStore.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Goals/CalendarTodoGroups.h"
#include "Tavrin/Goals/CalendarWeeks.h"
#include "Tavrin/Goals/GoalActions.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/Goals/Views/GoalRows.h"
#include "Tavrin/Goals/Views/WeeksGrid.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Uuid.h"

#include <QBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace tavrin {

namespace {

QPushButton* headerButton(const QString& name, const QString& text, const QString& symbol, const QString& tip = {})
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setToolTip(tip);
    // A button with text is named by that text, so the tip becomes the accessible name only for
    // the symbol buttons.
    if (text.isEmpty())
        button->setAccessibleName(tip); // a symbol alone says nothing to assistive technology
    // Inside a dialog Qt makes push buttons candidates for the Enter key; this keeps the header's
    // buttons out of that.
    button->setAutoDefault(false);
    const int side = 16;
    // The symbol is drawn in the button's text colour and at its pixel ratio as they are at this
    // moment; the finished pixmap does not follow a later change of either.
    button->setIcon(QIcon(Icons::pixmap(symbol, side, Color::primary(button->palette()), button->devicePixelRatioF())));
    button->setIconSize(QSize(side, side));
    return button;
}

// A heading of the side column, a caption like the dates below it.
ListRow sideHeading(const QString& key, const QString& title)
{
    ListRow heading = ListRow::section(key, title);
    heading.titleStyle = TextStyle::caption;
    return heading;
}

// The goals and to-dos the calendar shows, below what their lists say above them (a write that
// failed, copies set aside): a goal only in memory is no goal set.
std::vector<ListRow> sideLines(const GoalStore& goals, const std::vector<CalendarTodo>& calendarTodos,
                               const QStringList& notices, const QDateTime& now)
{
    std::vector<ListRow> lines;
    for (const QString& notice : notices) {
        ListRow warning = ListRow::warningLine(notice);
        // One row per key: the goals' and the to-dos' lines each keep their own.
        warning.key += QString::number(lines.size());
        // The number is the count of lines so far, so the first notice's key ends in 0 and the
        // second's in 1, even when both say the same.
        warning.titleStyle = TextStyle::callout;
        lines.push_back(std::move(warning));
    }
    const LocalCalendar& calendar = goals.calendar();
    for (const auto& [bucket, todos] : CalendarTodoGroups::grouped(calendarTodos, now, calendar)) {
        const QString title = QStringLiteral("To-Dos · ") + CalendarTodoGroups::title(bucket);
        // The prefix keeps a to-do heading's key apart from a goal heading's, which starts with
        // "goals:".
        lines.push_back(sideHeading(QStringLiteral("todos:") + title, title));
        for (const CalendarTodo& todo : todos) {
            // The key is the to-do's route, which is what openRoute() parses to pick the right
            // list.
            const QString key = MainRoute::of(RouteKind::Todo, uuids::toText(todo.id));
            ListRow row = ListRow::item(key, todo.text, CalendarTodoGroups::dueLabel(todo, now, calendar), std::nullopt,
                                        key);
            // Across the column's width, in the interface's smaller text styles.
            row.markSpace = false;
            row.titleStyle = TextStyle::callout;
            row.subtitleStyle = TextStyle::caption;
            row.titleWeight = QFont::Normal;
            row.titleLines = 2;
            if (CalendarTodoGroups::bucket(todo, now, calendar) == CalendarTodoGroups::Bucket::Overdue)
                row.subtitleLook = ListRow::SubtitleLook::alert;
            lines.push_back(std::move(row));
        }
    }
    const std::vector<GoalSection> sections = Goals::timeline(goals.goals(), now, calendar);
    // Depends on the goals alone: with to-dos listed above, the column still says that no goal is
    // set.
    if (sections.empty()) {
        ListRow none = ListRow::emptyLine(QStringLiteral("No goal set yet."), QString());
        none.titleStyle = TextStyle::callout;
        lines.push_back(std::move(none));
    }
    for (const GoalSection& section : sections) {
        const QString title = goalBucketTitle(section.bucket);
        lines.push_back(sideHeading(QStringLiteral("goals:") + title, title));
        for (const GoalEntry& entry : section.entries)
            lines.push_back(GoalRows::line(goals, entry));
    }
    return lines;
}

// Where a menu of `size` drops below `anchor`: from its left edge, or, where the menu would
// then reach past the window's right edge, with its right edge at the anchor's (the "…" stands at
// the window's right, and a menu past it would hang over whatever lies beside the window).
QPoint dropPoint(const QSize& size, const QRect& anchor, const QRect& window)
{
    // QRect::right() is the last pixel inside, hence the ones added and taken away. A menu 200
    // wide under an anchor spanning 960 to 983, in a window spanning 0 to 999, would end at 1159;
    // it is moved to 784 and ends at 983, level with the anchor. If that would start left of the
    // window, it starts at the window's left edge instead.
    QPoint at = anchor.bottomLeft();
    if (at.x() + size.width() - 1 > window.right())
        at.setX(std::max(anchor.right() - size.width() + 1, window.left()));
    return at;
}

} // namespace

GoalsCalendarPage::GoalsCalendarPage(WibbeltStore& store, GoalStore& goals, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_goals(goals),
      m_todos(store.findSlice<TodoStore>()),
      m_start(CalendarWeeks::defaultStart(goals.now(), goals.calendar()))
{
    // The to-do store is looked up once, when the page is made, and may be absent; m_todos is then
    // null and is checked wherever it is used.
    setObjectName(QStringLiteral("goalsCalendar"));
    setMinimumSize(720, 520);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(20);
    auto* left = new QVBoxLayout;
    left->setSpacing(12);
    left->addWidget(header());
    // Made without a parent, like the side list; adding it to the layout places it under this
    // page, which then owns it.
    m_grid = new WeeksGrid(goals.calendar());
    left->addWidget(m_grid, 1);
    row->addLayout(left, 1);
    m_side = new RowListView;
    m_side->setObjectName(QStringLiteral("calendarSide"));
    m_side->setFixedWidth(320);
    m_side->markRowsShowOnly(); // a row opens its goal or to-do in the window
    row->addWidget(m_side);

    connect(m_grid, &WeeksGrid::newTodoOn, &goals, [&goals](const QDateTime& day) { goals.requestNewTodo(day); });
    // The route is built from the id alone, so the page does not need the to-do itself to open it.
    connect(m_grid, &WeeksGrid::todoChosen, this, [this](const QUuid& id) {
        MainWindow::show(MainList::Todos, MainRoute::of(RouteKind::Todo, uuids::toText(id)));
    });
    connect(m_grid, &WeeksGrid::goalChosen, this, [this](const QUuid& id) {
        // The grid reports just an id. The goal is looked up at the click, and if it has gone
        // meanwhile nothing opens.
        if (const auto goal = m_goals.goal(id))
            MainWindow::show(MainList::Ziele, goal->selectionKey());
    });
    connect(m_side, &RowListView::routeChosen, this, &GoalsCalendarPage::openRoute);
    connect(m_side, &RowListView::actionChosen, this, &GoalsCalendarPage::runAction);
    connect(&goals, &GoalStore::goalsChanged, this, &GoalsCalendarPage::refresh);
    if (m_todos)
        connect(m_todos, &TodoStore::todosChanged, this, &GoalsCalendarPage::refresh);
    DayWatch::follow(store, this, [this] { refresh(); }); // today moves; the weeks shown stay
    // Gives the first content, after the grid, the side list and the title it writes to have been
    // created.
    refresh();
}

QWidget* GoalsCalendarPage::header()
{
    auto* bar = new QWidget;
    auto* lines = new QVBoxLayout(bar);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    m_topLine = new QHBoxLayout;
    m_topLine->setSpacing(8);
    m_secondLine = new QHBoxLayout;
    m_secondLine->setSpacing(8);
    // The stretch comes first in the second line, so buttons moved down there stand at the right,
    // below their usual place.
    m_secondLine->addStretch();
    lines->addLayout(m_topLine);
    lines->addLayout(m_secondLine);
    QHBoxLayout* line = m_topLine;
    m_title = new KitLabel;
    m_title->setObjectName(QStringLiteral("calendarRange"));
    m_title->style(TextStyle::title2, QFont::DemiBold);
    line->addWidget(m_title);
    line->addStretch();
    QPushButton* back = headerButton(QStringLiteral("weeksBack"), QString(), QStringLiteral("chevron.left"),
                                     QStringLiteral("4 weeks back"));
    auto* now = new QPushButton(QStringLiteral("Today"));
    now->setObjectName(QStringLiteral("weeksToday"));
    now->setAutoDefault(false);
    QPushButton* ahead = headerButton(QStringLiteral("weeksAhead"), QString(), QStringLiteral("chevron.right"),
                                      QStringLiteral("4 weeks ahead"));
    QPushButton* todo = headerButton(QStringLiteral("newTodo"), QStringLiteral("New To-Do…"),
                                     QStringLiteral("checklist"));
    QPushButton* goal = headerButton(QStringLiteral("newGoal"), QStringLiteral("New Goal…"), QStringLiteral("plus"));
    connect(back, &QPushButton::clicked, this, [this] { shift(-4); });
    // The three buttons have different static types in the code, so the casts give the braced list
    // a single element type.
    for (QWidget* paging : {static_cast<QWidget*>(back), static_cast<QWidget*>(now), static_cast<QWidget*>(ahead)})
        liveReachArea::shows(paging); // they move the weeks shown
    connect(now, &QPushButton::clicked, this, &GoalsCalendarPage::today);
    connect(ahead, &QPushButton::clicked, this, [this] { shift(4); });
    connect(todo, &QPushButton::clicked, this, [this] {
        // Goes by way of the start of today, so at 15:30 on January 5 the suggested day is the
        // start of January 6 and not 15:30. If the calendar yields no valid day, the request goes
        // out without one.
        const QDateTime tomorrow = m_goals.calendar().addDays(m_goals.calendar().startOfDay(m_goals.now()), 1);
        m_goals.requestNewTodo(tomorrow.isValid() ? std::optional(tomorrow) : std::nullopt);
    });
    // An empty request stands for a new goal with nothing filled in; showing the editor is left to
    // whoever follows the store's request.
    connect(goal, &QPushButton::clicked, this, [this] { m_goals.setGoalSheet(GoalSheetRequest{}); });
    for (QPushButton* button : {back, ahead})
        button->setFixedWidth(36);
    for (QPushButton* button : {back, now, ahead})
        line->addWidget(button);
    // Both start on the top line. They are remembered in this order because placeNewButtons()
    // moves them as a pair and appends them in the order stored.
    m_newButtons = {todo, goal};
    for (QPushButton* button : m_newButtons)
        line->addWidget(button);
    return bar;
}

void GoalsCalendarPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Placed after the base class has handled the event, using the page's new width.
    placeNewButtons();
}

void GoalsCalendarPage::placeNewButtons()
{
    // There is nothing to arrange until header() has made the two lines.
    if (!m_topLine)
        return;
    // Adds up what the top line would need with all its buttons on it, wherever the new buttons
    // stand now; otherwise moving them would change the result and they could flip back and forth.
    // The fixed part is 6 gaps of 8 and two paging buttons of 36, together 120.
    int needed = m_title->sizeHint().width() + m_topLine->spacing() * 6 + 2 * 36
        + button(QStringLiteral("weeksToday"))->sizeHint().width();
    for (const QPushButton* add : m_newButtons)
        needed += add->sizeHint().width();
    // The left column: all but the side list, its gap and the margins.
    const int room = width() - m_side->width() - 60;
    // With a title of 180, Today at 60 and new buttons of 110 and 100, the line needs 570. A page
    // 720 wide leaves 340, so the buttons go to the second line; from 950 on there is room for
    // exactly 570 and they stay on top.
    QHBoxLayout* target = needed <= room ? m_topLine : m_secondLine;
    // The two buttons move together, so the first one tells where both are. Stopping here spares
    // the layouts a needless change on each resize.
    if (target->indexOf(m_newButtons.front()) >= 0)
        return;
    QHBoxLayout* from = target == m_topLine ? m_secondLine : m_topLine;
    for (QPushButton* add : m_newButtons) {
        from->removeWidget(add);
        target->addWidget(add);
    }
}

QPushButton* GoalsCalendarPage::button(const QString& name) const
{
    // Searches the page's descendants by object name and gives nullptr for an unknown one, so
    // names passed in must match those set in header().
    return findChild<QPushButton*>(name);
}

QString GoalsCalendarPage::rangeTitle() const
{
    return CalendarWeeks::rangeTitle(m_start, m_goals.calendar());
}

void GoalsCalendarPage::shift(int weeks)
{
    // Moves from the span now shown, not from today, so repeated paging adds up: two steps ahead
    // are 8 weeks.
    m_start = CalendarWeeks::shifted(m_start, weeks, m_goals.calendar());
    refresh();
}

void GoalsCalendarPage::today()
{
    // Uses the same rule as the constructor, so Today returns to exactly the view a newly opened
    // page would have.
    m_start = CalendarWeeks::defaultStart(m_goals.now(), m_goals.calendar());
    refresh();
}

void GoalsCalendarPage::refresh()
{
    // Read once and used for both halves, so the grid and the side column cannot fall on different
    // days when a refresh runs across midnight.
    const QDateTime now = m_goals.now();
    const LocalCalendar& calendar = m_goals.calendar();
    m_title->setText(rangeTitle());
    // The grid needs the goals as one flat series, so the sections are dissolved here; sideLines()
    // builds the timeline again because it needs the headings.
    const std::vector<GoalEntry> entries = Goals::entries(Goals::timeline(m_goals.goals(), now, calendar));
    // The open to-dos, when the to-dos are kept at all.
    const std::vector<CalendarTodo> todos = m_todos ? m_todos->calendarTodos() : std::vector<CalendarTodo>();
    m_grid->setDays(CalendarWeeks::days(m_start, entries, todos, now, calendar));
    // The goals' notices come before the to-dos' in one list, which sideLines() places above
    // everything else.
    m_side->rows().setRows(
        sideLines(m_goals, todos, m_goals.notices() + (m_todos ? m_todos->notices() : QStringList()), now));
}

void GoalsCalendarPage::openRoute(const QString& route)
{
    const MainRoute parsed = MainRoute::parse(route);
    // Any route that is not a to-do is shown with the goals list, so a new kind of row in the side
    // column would need its own case here.
    MainWindow::show(parsed.kind == RouteKind::Todo ? MainList::Todos : MainList::Ziele, route);
}

void GoalsCalendarPage::runAction(const QString& key, const QString& action)
{
    // A to-do's key gives no goal, and an action other than the menu symbol is ignored. The
    // symbol's rectangle is asked for by the same key and action, which ties the menu to the row
    // clicked.
    const auto goal = GoalRows::goalOfKey(m_goals, key);
    if (goal && action == GoalRows::actionsMenu())
        openGoalMenu(*goal, m_side->actionButtonRect(key, action));
}

// The quick actions of the goal, dropped below its "…"; each finds the goal again when chosen,
// as the store may have changed it meanwhile.
void GoalsCalendarPage::openGoalMenu(const Goal& goal, const QRect& under)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("goalActions"));
    // popup() returns while the menu is still open, so the menu cannot live on the stack; it is
    // created on the heap and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(GoalRows::actionsMenuLabel(goal));
    for (const QString& caption : GoalActions::offered(goal)) {
        // Captures the id and caption by value, since the goal passed in is a reference that need
        // not last until an entry is chosen. If the goal has gone by then, the choice does
        // nothing.
        menu->addAction(caption, this, [this, id = goal.id, caption] {
            if (const auto current = m_goals.goal(id))
                GoalActions::run(m_goals, *current, caption);
        });
    }
    // The rectangle is relative to the list's viewport, while popup() expects screen coordinates.
    // The window's rectangle is mapped the same way so that dropPoint() compares like with like.
    const QRect symbol(m_side->viewport()->mapToGlobal(under.topLeft()), under.size());
    const QRect window(this->window()->mapToGlobal(QPoint(0, 0)), this->window()->size());
    // The size hint stands in for the menu's size, which has to be known before the menu is shown.
    menu->popup(dropPoint(menu->sizeHint(), symbol, window));
}

} // namespace tavrin
