/*
 * Builds the window's sidebar: search field, tiles, foldable groups, machine line and Settings
 * row. Page clicks go through selectPage, which only writes the store; showNavigation carries the
 * store's state back into the widgets, so it has to run after a store change for the marks to
 * move. Badges come from ShellTexts, whose signals update tiles, groups and the machine line. The
 * groups alone are torn down and rebuilt, when the mail port's answer changes. Their fold state
 * lives in ViewState, and m_folding is the copy that showGroups works from.
 */
#include "Tavrin/MainWindow/Views/Sidebar.h"
#include "Tavrin/DesignKit/LiveReachArea.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/MainWindow/Views/MacLine.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/ShellLabels.h"
#include "Tavrin/MainWindow/Views/ShellPalette.h"
#include "Tavrin/MainWindow/Views/ShellTexts.h"
#include "Tavrin/MainWindow/Views/SidebarGroupHeader.h"
#include "Tavrin/MainWindow/Views/SidebarRow.h"
#include "Tavrin/MainWindow/Views/SidebarTile.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>

namespace tavrin {
namespace {

// The ViewState key of the fold state; changing it makes the sidebar lose sight of what was stored
// under the old one.
const QString toggledKey = QStringLiteral("sidebar.toggled");

} // namespace

// The store, registry and texts are kept by reference and must outlive the sidebar. m_lastSearch
// starts with the store's search, so the first refresh does not take an existing text for a new
// one and switch the page.
Sidebar::Sidebar(WibbeltStore& store, const MainRegistry& registry, const ShellTexts& texts, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_registry(registry),
      m_texts(texts),
      m_search(new QLineEdit(this)),
      m_clear(new QToolButton(this)),
      m_groupsHolder(new QWidget),
      m_groupsLayout(new QVBoxLayout(m_groupsHolder)),
      m_settingsRow(new SidebarRow(this)),
      m_lastSearch(store.state().mainSearch)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(12);

    // The search field.
    auto* searchBox = new QWidget(this);
    // The style sheet's selector goes by this name, which keeps the rounded background on the box
    // and off the widgets inside it.
    searchBox->setObjectName(QStringLiteral("searchBox"));
    searchBox->setStyleSheet(QStringLiteral("#searchBox { background: %1; border-radius: 7px; }")
                                 .arg(Color::css(Color::quaternaryFill(palette()))));
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(8, 5, 8, 5);
    searchRow->setSpacing(6);
    searchRow->addWidget(
        shellLabels::symbol(searchBox, QStringLiteral("magnifyingglass"), 14, Color::secondary(palette())));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    liveReachArea::shows(m_search); // it filters the lists; its Enter goes nowhere
    // Sends the field's events through eventFilter, which gives up some keys while the field is
    // empty.
    m_search->installEventFilter(this);
    m_search->setFrame(false);
    m_search->setFont(bfont(this, 13));
    m_search->setText(m_lastSearch);
    m_search->setStyleSheet(QStringLiteral("background: transparent;"));
    searchRow->addWidget(m_search, 1);
    m_clear->setIcon(QIcon(Icons::pixmap(QStringLiteral("xmark.circle.fill"), 14, Color::secondary(palette()))));
    m_clear->setAutoRaise(true);
    m_clear->setToolTip(QStringLiteral("Clear search"));
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    searchRow->addWidget(m_clear);
    liveReachArea::shows(m_clear);
    column->addWidget(searchBox);
    // textEdited fires for the user's typing but not for setText, so the text that showNavigation
    // puts into the field is not written back to the store.
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_store.set(&StoreState::mainSearch, text); });
    // Only the store is cleared here; the field empties when showNavigation sees the changed
    // search.
    connect(m_clear, &QToolButton::clicked, this, [this] { m_store.set(&StoreState::mainSearch, QString()); });
    // Ctrl+F goes to the search field wherever the focus is in the window.
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    findKey->setContext(Qt::WindowShortcut);
    connect(findKey, &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        // With the old text selected, typing replaces it at once.
        m_search->selectAll();
    });

    // The tiles.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    for (MainList list : sidebarGroups::tiles()) {
        auto* tile = new SidebarTile(list, this);
        liveReachArea::shows(tile);
        connect(tile, &SidebarTile::clicked, this, [this, list] { selectPage(list); });
        // Two tiles to a row, placed by the number added so far: the third tile has index 2 and
        // lands in row 1, column 0. The tile must therefore be appended to m_tiles after this
        // line, not before.
        grid->addWidget(tile, int(m_tiles.size()) / 2, int(m_tiles.size()) % 2);
        m_tiles.push_back(tile);
    }
    column->addLayout(grid);

    // The groups.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded); // a low window shows the groups below
    m_groupsLayout->setContentsMargins(0, 0, 0, 0);
    m_groupsLayout->setSpacing(6);
    // The scroll area takes ownership of the holder, which was made without a parent. Qt wants the
    // holder's layout in place before this call.
    scroll->setWidget(m_groupsHolder);
    column->addWidget(scroll, 1);

    // The machine line opens the machine's page.
    m_macLine = new MacLine(
        [this] {
            MacLine::Inputs inputs;
            if (const auto badge = m_texts.hint(MainList::Mac)) {
                inputs.badge = badge->text;
                inputs.alert = badge->alert;
            }
            listBadges::MachineReadings readings;
            // Fills the readings in place. A disk reading that is absent leaves the volume input
            // at its default.
            m_registry.lists().readMachine(readings);
            if (readings.worstDiskFree)
                inputs.worstVolume = VolumeReading{.freeText = *readings.worstDiskFree};
            inputs.claudeWorst = GaugeReadings::worstLimit(readings.claudeLimits);
            inputs.codexWorst = GaugeReadings::worstLimit(readings.codexLimits);
            return inputs;
        },
        this);
    connect(m_macLine, &MacLine::clicked, this, [this] { selectPage(MainList::Mac); });
    liveReachArea::shows(m_macLine);
    column->addWidget(m_macLine);

    // The Settings row; Ctrl+, selects it wherever the focus is in the window.
    m_settingsRow->setText(PlatformText::shown(sidebarGroups::sidebarTitle(MainList::Einstellungen)));
    m_settingsRow->setSymbol(mainLists::icon(MainList::Einstellungen),
                             shellPalette::pageColour(MainList::Einstellungen));
    // Display text only; the shortcut itself is set up below, so the two have to change together.
    m_settingsRow->setTrailing(QStringLiteral("Ctrl+,"));
    liveReachArea::shows(m_settingsRow);
    connect(m_settingsRow, &SidebarRow::clicked, this, [this] { selectPage(MainList::Einstellungen); });
    auto* settingsKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
    settingsKey->setContext(Qt::WindowShortcut);
    connect(settingsKey, &QShortcut::activated, this, [this] { selectPage(MainList::Einstellungen); });
    // Listed with the page rows so that showNavigation marks it as selected like them; buildGroups
    // spares this entry when it clears the others.
    m_rows[MainList::Einstellungen] = m_settingsRow;
    column->addWidget(m_settingsRow);

    // Runs after the machine line and the Settings row exist, since it ends by putting both into
    // the tab order, and before refresh, which fills the groups it makes. It also sets
    // m_mailShown, so that refresh has a value to compare with.
    buildGroups();
    refresh();
    connect(&texts, &ShellTexts::listChanged, this, &Sidebar::showBadges);
    // The machine line shows disk and limit readings beside its badge, so it is refreshed even
    // when the badge stayed the same.
    connect(&texts, &ShellTexts::listWatched, this, [this](MainList list) {
        if (list == MainList::Mac)
            m_macLine->refresh();
    });
}

// Replaces all group headers and rows by new ones. The new widgets carry no fold state, badges or
// selection yet: a caller must follow with showGroups and the selection part of showNavigation, as
// the constructor does through refresh.
void Sidebar::buildGroups()
{
    for (Group& group : m_groups) {
        WidgetSwap::retire(group.header);
        WidgetSwap::retire(group.rows);
    }
    m_groups.clear();
    // The other entries point to rows just retired and must not be reached through m_rows any
    // more.
    std::erase_if(m_rows, [this](const auto& entry) { return entry.second != m_settingsRow; });
    // The trailing stretch is the last item after an earlier build. On the first build the layout
    // is empty, takeAt(-1) returns nullptr and the delete does nothing.
    QLayoutItem* stretch = m_groupsLayout->takeAt(m_groupsLayout->count() - 1);
    delete stretch;

    // Remembers the answer this build is based on; showNavigation rebuilds as soon as the port
    // says something else.
    m_mailShown = m_registry.ports().mailShown();
    std::vector<std::pair<MainTool, const MainToolEntry*>> tools = m_registry.tools().all();
    // Tools without a sidebar row go first, because the emptiness of what remains is passed on to
    // the choice of visible groups.
    std::erase_if(tools, [](const auto& tool) { return !tool.second->sidebarRow; });
    for (SidebarGroup& group :
         sidebarGroups::visible(m_mailShown, m_registry.lists().sidebarSections(), !tools.empty())) {
        auto* header = new SidebarGroupHeader(group.title, m_groupsHolder);
        liveReachArea::shows(header);
        // A copy for the click handler: the group itself is moved into m_groups at the end of this
        // pass.
        const QString title = group.title;
        connect(header, &SidebarGroupHeader::clicked, this, [this, title] { toggleGroup(title); });
        auto* rows = new QWidget(m_groupsHolder);
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(1);
        for (MainList list : group.pages) {
            auto* row = new SidebarRow(rows);
            liveReachArea::shows(row);
            row->setText(PlatformText::shown(sidebarGroups::sidebarTitle(list)));
            const MainListEntry* entry = m_registry.lists().entry(list);
            // A feature's own mark takes precedence over the catalogue icon and page colour.
            if (entry && entry->sidebarMark)
                row->setLeading(entry->sidebarMark());
            else
                row->setSymbol(mainLists::icon(list), shellPalette::pageColour(list));
            connect(row, &SidebarRow::clicked, this, [this, list] { selectPage(list); });
            rowsLayout->addWidget(row);
            m_rows[list] = row;
        }
        if (group.section == SidebarSection::Tools) {
            // Tool rows stay out of m_rows: they open a tool instead of a page, so they get
            // neither a selection mark nor a badge.
            for (const auto& [tool, entry] : tools) {
                auto* row = new SidebarRow(rows);
                row->setText(PlatformText::shown(mainTools::title(tool)));
                row->setSymbol(entry->symbol, Color::secondary(palette()));
                // The handler runs long after the local tools vector is gone, so it holds the
                // value itself.
                const MainTool chosen = tool;
                connect(row, &SidebarRow::clicked, this, [chosen] { MainWindow::showTool(chosen); });
                rowsLayout->addWidget(row);
            }
        }
        m_groupsLayout->addWidget(header);
        m_groupsLayout->addWidget(rows);
        // The last use of group in this pass, as its contents move away here.
        m_groups.push_back({std::move(group), header, rows});
    }
    m_groupsLayout->addStretch(1);
    // New widgets join the end of the window's focus chain, so the order has to be set again after
    // each build.
    orderTabs();
}

// Tab goes top to bottom, as the sidebar reads: search, tiles, groups, machine line, Settings.
void Sidebar::orderTabs()
{
    QList<QWidget*> order{m_search, m_clear};
    for (SidebarTile* tile : m_tiles)
        order << tile;
    for (const Group& group : m_groups) {
        order << group.header;
        // Direct children come in the order they were created, which is the order they were added
        // to the layout. Rows of folded groups are chained as well; Qt passes over hidden widgets
        // when Tab is pressed.
        for (QAbstractButton* row : group.rows->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            order << row;
    }
    order << m_macLine << m_settingsRow;
    // Links neighbours pair by pair: for A, B, C first A to B, then B to C. Each call builds on
    // the one before, so the pairs must run from front to back.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

QString Sidebar::toggled()
{
    return ViewState::value(toggledKey).toString();
}

// Brings everything up to date from the store, the texts and ViewState. The fold state is read
// first, because showNavigation may rebuild the groups and show them with it.
void Sidebar::refresh()
{
    m_folding = toggled();
    showNavigation();
    for (SidebarTile* tile : m_tiles)
        tile->setBadge(m_texts.hint(tile->list()));
    showGroups();
    m_macLine->refresh();
}

void Sidebar::showGroups()
{
    for (const Group& group : m_groups) {
        const bool open = sidebarGroups::isOpen(group.group, m_folding);
        // An open group shows its badges on its rows, so its header gets no summary; a folded one
        // sums them up in the header.
        group.header->show(open, open ? QString() : foldedSummary(group.group.pages));
        group.rows->setVisible(open);
        // Hidden rows keep their old trailing text. It is renewed here when the group opens, since
        // toggleGroup ends in a refresh.
        if (!open)
            continue;
        for (MainList list : group.group.pages) {
            const auto badge = m_texts.hint(list);
            // The lookup relies on buildGroups having made a row for each page of each group. A
            // list without a badge gets an empty text, which removes an earlier one.
            m_rows[list]->setTrailing(badge ? badge->text : QString());
        }
    }
}

void Sidebar::showBadges(MainList list)
{
    if (SidebarTile* shown = tile(list))
        shown->setBadge(m_texts.hint(list));
    // Goes over all groups, as the badge may stand on a row or in the summary of a folded header.
    showGroups();
}

// Applies the store's page and search to the widgets. The steps run from the one that can replace
// rows, through the one that can change the page, to the selection marks, which need the outcome
// of both.
void Sidebar::showNavigation()
{
    const StoreState& state = m_store.state();
    if (m_registry.ports().mailShown() != m_mailShown) {
        buildGroups();
        // The rebuilt headers and rows are still blank; the selection follows at the end of this
        // method.
        showGroups();
    }
    if (state.mainSearch != m_lastSearch) {
        // Noted before searchChanged, which can write to the store: should that lead back here,
        // the text no longer counts as new.
        m_lastSearch = state.mainSearch;
        // While the user types, the field already holds this text, and setting it again would
        // throw the cursor to the end.
        if (m_search->text() != state.mainSearch)
            m_search->setText(state.mainSearch);
        searchChanged(state.mainSearch);
    }
    m_clear->setVisible(!state.mainSearch.isEmpty());

    // Read only now, because searchChanged may just have switched to the list of all projects.
    const MainList current = m_store.state().mainList;
    for (SidebarTile* tile : m_tiles)
        tile->setSelected(tile->list() == current);
    for (const auto& [list, row] : m_rows)
        row->setSelected(list == current);
    m_macLine->setSelected(current == MainList::Mac);
}

void Sidebar::selectPage(MainList list)
{
    // Lives until the method returns and so spans both writes. The selection is cleared because a
    // route of the previous list must not stay selected under the new one; choosing the page
    // already open clears it too.
    const WibbeltStore::Batch batch(m_store);
    m_store.set(&StoreState::mainList, list);
    m_store.setMainSelection(std::nullopt);
}

void Sidebar::toggleGroup(const QString& title)
{
    // Toggles the stored state rather than m_folding, then lets refresh read the result back, so
    // that the display follows what was stored.
    ViewState::store(toggledKey, sidebarGroups::toggle(toggled(), title));
    refresh();
}

// A new search text shows the list of all projects; a text typed while a project of that
// list is open keeps the project, and the project table gives way to the list.
void Sidebar::searchChanged(const QString& text)
{
    // Clearing the search stays on the current page; it does not lead back to the one open before
    // the search.
    if (text.isEmpty())
        return;
    const StoreState& state = m_store.state();
    if (state.mainList != MainList::Alle) {
        // Clears the selection as well, so the check for the table below is not needed on this
        // path.
        selectPage(MainList::Alle);
        return;
    }
    if (state.mainSelection == u"table")
        m_store.setMainSelection(std::nullopt);
}

// While the field is empty, the keys that would move nothing in it (arrows, space, Return)
// reach the window's shortcuts, such as a page's choice by arrow key.
bool Sidebar::eventFilter(QObject* watched, QEvent* event)
{
    // Qt offers a key to the focused widget as a ShortcutOverride before it tries the shortcuts; a
    // widget that accepts it gets the key as ordinary input. With text in the field, the event
    // goes on to the field, which needs these keys for editing.
    if (watched == m_search && event->type() == QEvent::ShortcutOverride && m_search->text().isEmpty()) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Ignored leaves the key to the shortcuts, and returning true keeps the field from
            // seeing the event and accepting it after all.
            event->ignore();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString Sidebar::foldedSummary(const std::vector<MainList>& pages) const
{
    QStringList parts;
    for (MainList list : pages) {
        // Counts badges, not pages: if the first, third and fourth page have one, the summary
        // names the first and third. Without any badge it is empty.
        if (parts.size() == 2)
            break;
        if (const auto badge = m_texts.hint(list))
            parts << PlatformText::shown(sidebarGroups::sidebarTitle(list) + u' ' + badge->text);
    }
    return parts.join(QStringLiteral(" · "));
}

std::vector<std::pair<QString, bool>> Sidebar::groups() const
{
    std::vector<std::pair<QString, bool>> shown;
    // The open state is the one the headers show, as last set by showGroups.
    for (const Group& group : m_groups)
        shown.emplace_back(group.group.title, group.header->isOpen());
    return shown;
}

SidebarGroupHeader* Sidebar::groupHeader(const QString& title) const
{
    for (const Group& group : m_groups)
        if (group.group.title == title)
            return group.header;
    return nullptr;
}

// Finds the Settings row and the rows of folded groups too; nullptr for a list without a row.
SidebarRow* Sidebar::row(MainList list) const
{
    const auto found = m_rows.find(list);
    return found == m_rows.end() ? nullptr : found->second;
}

SidebarTile* Sidebar::tile(MainList list) const
{
    for (SidebarTile* tile : m_tiles)
        if (tile->list() == list)
            return tile;
    return nullptr;
}

QStringList Sidebar::rowTitles(const QString& group) const
{
    QStringList titles;
    for (const Group& shown : m_groups) {
        // isVisibleTo asks whether the rows would show if the sidebar did, so an open group counts
        // even before the window is on screen, and a folded one yields no titles.
        if (shown.group.title != group || !shown.rows->isVisibleTo(this))
            continue;
        // Includes the tool rows, which m_rows does not know.
        for (const SidebarRow* row : shown.rows->findChildren<SidebarRow*>(Qt::FindDirectChildrenOnly))
            titles << row->text();
    }
    return titles;
}

} // namespace tavrin
