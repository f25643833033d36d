/*
 * Joins the brain's store with its three views: map, list and inspector. m_selected here is the
 * selection that counts; clicks in the views and typing in the search field end in select, which
 * hands it to the map, rebuilds the list and shows or hides the inspector. The store's
 * brainChanged leads to refresh, which gives the map the graph and then goes through select as
 * well. The option switches and the theme button only call the store, and the page changes when
 * its signals arrive.
 */
#include "Tavrin/Brain/Views/BrainPage.h"

#include "Tavrin/Brain/BrainSearch.h"
#include "Tavrin/Brain/BrainStore.h"
#include "Tavrin/Brain/Views/BrainInspector.h"
#include "Tavrin/Brain/Views/BrainListModel.h"
#include "Tavrin/Brain/Views/BrainMap.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

QFrame* divider(QWidget* parent, QFrame::Shape shape)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QToolButton* modeButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(true);
    return button;
}

} // namespace

// The helpers create members that later lines use: the mode buttons and the search field have to
// exist before the connections and showMode. refresh comes last, since it touches map, list,
// inspector, summary and progress label.
BrainPage::BrainPage(BrainStore& brain, bool startInList, QWidget* parent) : QWidget(parent), m_brain(brain)
{
    setObjectName(QStringLiteral("brainPage"));
    setMinimumSize(640, 480);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(makeTopBar());
    page->addWidget(divider(this, QFrame::HLine));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(makeHeader());
    left->addWidget(divider(this, QFrame::HLine));
    m_content = new QStackedWidget(this);
    m_map = new BrainMap(m_content);
    m_rows = new BrainListModel(this);
    m_list = new QTableView(m_content);
    m_list->setObjectName(QStringLiteral("brainList"));
    m_list->setModel(m_rows);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(BrainListModel::Name, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(BrainListModel::LinkedTo, QHeaderView::Stretch);
    m_list->setColumnWidth(BrainListModel::Kind, 80);
    m_list->setColumnWidth(BrainListModel::Verdict, 110);
    m_list->setColumnWidth(BrainListModel::Links, 90);
    m_content->addWidget(m_map);
    m_content->addWidget(m_list);
    left->addWidget(m_content, 1);
    row->addLayout(left, 1);
    m_divider = divider(this, QFrame::VLine);
    m_inspector = new BrainInspector(this);
    row->addWidget(m_divider);
    row->addWidget(m_inspector);
    page->addLayout(row, 1);
    // A child of the stack but not one of its pages, so it floats over the map and the list alike;
    // placeProgress positions it by hand.
    m_progress = new QLabel(QStringLiteral("Building the brain…"), m_content);
    m_progress->setObjectName(QStringLiteral("brainProgress"));
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setAutoFillBackground(true);
    m_progress->setStyleSheet(QStringLiteral("QLabel { border-radius: 12px; padding: 12px; }"));

    connect(&m_brain, &BrainStore::brainChanged, this, &BrainPage::refresh);
    connect(&m_brain, &BrainStore::topicsChanged, this, &BrainPage::refreshThemeButton);
    connect(m_map, &BrainMap::clicked, this, &BrainPage::select);
    connect(m_list, &QTableView::clicked, this,
            [this](const QModelIndex& index) { select(index.data(Qt::UserRole).toString()); });
    connect(m_inspector, &BrainInspector::nodeSelected, this, [this](const QString& id) { select(id); });
    connect(m_inspector, &BrainInspector::openProject, this, &BrainPage::openProject);
    connect(m_search, &QLineEdit::textChanged, this, &BrainPage::search);
    showMode(startInList);
    // No signal has come yet, so the first state is fetched here; the theme button gets its first
    // text this way too.
    refreshThemeButton();
    refresh();
}

QWidget* BrainPage::makeTopBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("brainTopBar"));
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Window);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);
    m_mapMode = modeButton(QStringLiteral("brainModeMap"), QStringLiteral("Map"), bar);
    m_listMode = modeButton(QStringLiteral("brainModeList"), QStringLiteral("List"), bar);
    // The group is exclusive by default, so checking one mode unchecks the other, also when
    // showMode does it from code.
    auto* modes = new QButtonGroup(bar);
    modes->addButton(m_mapMode);
    modes->addButton(m_listMode);
    // Connected to clicked, not toggled: showMode checks the button itself, and that must not call
    // it again.
    connect(m_mapMode, &QToolButton::clicked, this, [this] { showMode(false); });
    connect(m_listMode, &QToolButton::clicked, this, [this] { showMode(true); });
    auto* picker = new QHBoxLayout;
    picker->setSpacing(0);
    picker->addWidget(m_mapMode);
    picker->addWidget(m_listMode);
    layout->addLayout(picker);
    layout->addStretch();

    auto* show = new QToolButton(bar);
    show->setObjectName(QStringLiteral("brainShow"));
    show->setText(QStringLiteral("Show"));
    show->setIcon(QIcon::fromTheme(QStringLiteral("view-filter")));
    show->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    show->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(show);
    const BrainGraph::Options options = m_brain.options();
    const auto toggle = [this, menu](const QString& text, bool on) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        // Set before the connection: a toggled signal now would run optionsToggled while m_ideas,
        // m_technology and m_stopped are not all assigned.
        action->setChecked(on);
        connect(action, &QAction::toggled, this, &BrainPage::optionsToggled);
        return action;
    };
    m_ideas = toggle(QStringLiteral("Ideas"), options.includeIdeas);
    m_technology = toggle(QStringLiteral("Technology"), options.includeTechnik);
    m_stopped = toggle(QStringLiteral("Stopped Projects"), options.includeStopped);
    show->setMenu(menu);
    layout->addWidget(show);

    m_findThemes = new QPushButton(QIcon::fromTheme(QStringLiteral("tools-wizard")), QString(), bar);
    m_findThemes->setObjectName(QStringLiteral("brainFindThemes"));
    m_findThemes->setToolTip(
        QStringLiteral("One AI call across all projects: which themes run through them. The result is saved."));
    connect(m_findThemes, &QPushButton::clicked, &m_brain, &BrainStore::computeBrainTopics);
    layout->addWidget(m_findThemes);
    return bar;
}

QWidget* BrainPage::makeHeader()
{
    auto* header = new QWidget(this);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);
    auto* glass = new QLabel(header);
    glass->setPixmap(QIcon::fromTheme(QStringLiteral("edit-find")).pixmap(16, 16));
    m_search = new QLineEdit(header);
    m_search->setObjectName(QStringLiteral("brainSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search project, idea, theme or technology"));
    m_search->setFrame(false);
    m_summary = new QLabel(header);
    m_summary->setObjectName(QStringLiteral("brainSummary"));
    m_summary->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(glass);
    layout->addWidget(m_search, 1);
    layout->addWidget(m_summary);
    return header;
}

bool BrainPage::showsList() const
{
    return m_content->currentWidget() == m_list;
}

void BrainPage::showMode(bool list)
{
    // The cast gives both branches one type, since the compiler does not look for a common base of
    // a table view and a map.
    m_content->setCurrentWidget(list ? static_cast<QWidget*>(m_list) : m_map);
    (list ? m_listMode : m_mapMode)->setChecked(true);
}

void BrainPage::optionsToggled()
{
    // Starts from the store's present options, so fields without a switch in the menu keep their
    // values.
    BrainGraph::Options options = m_brain.options();
    options.includeIdeas = m_ideas->isChecked();
    options.includeTechnik = m_technology->isChecked();
    options.includeStopped = m_stopped->isChecked();
    m_brain.setOptions(options);
}

void BrainPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Asked on each show event, so a page that was hidden catches up when it comes back.
    m_brain.rebuildBrain();
}

void BrainPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeProgress();
}

void BrainPage::placeProgress()
{
    // Sized first, because centring needs the final size: a label 200 wide in a content 800 wide
    // goes to x 300. raise keeps it above the pages, which are its siblings.
    m_progress->adjustSize();
    m_progress->move((m_content->width() - m_progress->width()) / 2, (m_content->height() - m_progress->height()) / 2);
    m_progress->raise();
}

void BrainPage::refresh()
{
    const BrainGraph& graph = m_brain.graph();
    m_progress->setVisible(m_brain.building());
    placeProgress();
    m_summary->setText(BrainSearch::summary(graph));
    // Comes before select and is needed even when the addresses are unchanged: it drops the edges
    // drawn from the former graph.
    m_map->setBrain(&graph, &m_brain.layout());
    const bool known = m_selected
        && std::any_of(graph.nodes.cbegin(), graph.nodes.cend(),
                       [this](const BrainGraph::Node& node) { return node.id == *m_selected; });
    // While the brain is building, a selection missing from the graph is kept, since the node may
    // come with the finished one; otherwise it is dropped. Runs even when the selection is
    // unchanged, because list and inspector are rebuilt through it.
    select(known || m_brain.building() ? m_selected : std::nullopt);
}

void BrainPage::refreshList()
{
    // Setting the rows resets the model and with it the view's selection, so the row is selected
    // again below. A node filtered out by the search has no row and leaves the list without a
    // selection, though it stays selected on the map.
    m_rows->setRows(BrainListRow::of(m_brain.graph(), BrainSearch::trimBlanks(m_search->text())));
    const std::optional<int> row = m_selected ? m_rows->rowOf(*m_selected) : std::nullopt;
    if (row)
        m_list->selectRow(*row);
    else
        m_list->clearSelection();
}

void BrainPage::refreshThemeButton()
{
    const bool running = m_brain.computingBrainTopics();
    m_findThemes->setText(running ? QStringLiteral("Finding Themes…") : QStringLiteral("Find Themes"));
    m_findThemes->setEnabled(!running);
}

void BrainPage::select(const std::optional<QString>& id)
{
    // Stored first, because refreshList and showInspector read m_selected rather than take the id.
    m_selected = id;
    m_map->select(id);
    refreshList();
    showInspector();
}

void BrainPage::showInspector()
{
    const BrainGraph& graph = m_brain.graph();
    const auto node = std::find_if(graph.nodes.cbegin(), graph.nodes.cend(), [this](const BrainGraph::Node& each) {
        return m_selected && each.id == *m_selected;
    });
    // m_selected may name a node the graph lacks while it is being built; the panel then hides
    // without the selection being lost.
    const bool shown = node != graph.nodes.cend();
    if (shown)
        m_inspector->inspect(graph, *node);
    m_inspector->setVisible(shown);
    m_divider->setVisible(shown);
}

void BrainPage::search()
{
    // The map compares titles with the text as given, so it is trimmed here. The first match
    // becomes the selection with each edit, and select refilters the list, which therefore needs
    // no call of its own.
    m_map->setSearch(BrainSearch::trimBlanks(m_search->text()));
    select(BrainSearch::firstMatch(m_brain.graph(), m_search->text()));
}

} // namespace tavrin
