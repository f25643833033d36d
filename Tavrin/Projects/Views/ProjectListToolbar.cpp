/*
 * Lays out search, filters, scan controls and counts in one row, and passes the user's actions on
 * as signals for the filters or as direct calls to the store and its slices. The filters live
 * outside: show() receives them, together with the visible projects, and rewrites the widgets.
 * Nothing here listens to the store, so show() has to be called again after filters or store state
 * change. The visible ids from the latest show() are what the Select button works on.
 */
#include "Tavrin/Projects/Views/ProjectListToolbar.h"

#include "Tavrin/Analyses/AnalysisDoor.h"
#include "Tavrin/Analyses/AnalysisRequests.h"
#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/Segments.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Lifecycle/LifecycleDoor.h"
#include "Tavrin/Lifecycle/LifecycleRequests.h"
#include "Tavrin/Projects/AISearchStore.h"
#include "Tavrin/Projects/ListTexts.h"
#include "Tavrin/Projects/ProjectsLog.h"
#include "Tavrin/Projects/Views/ProjectListLegend.h"
#include "Tavrin/ReadModel/LifecycleReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WatchFolders.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace tavrin {

namespace {

// The steps run in turn: the cache is refreshed only after rediscovery has finished, and success
// is reported after both. The coroutine holds a reference to the store and nothing of the toolbar,
// so it can outlive the toolbar but not the store.
QCoro::Task<> reloadRecords(WibbeltStore& store)
{
    co_await store.folders().rediscoverProjects();
    co_await store.cache().refreshCache();
    store.reportSuccess(lcProjects(), QStringLiteral("Reloaded from .wibbelt"));
}

} // namespace

ProjectListToolbar::ProjectListToolbar(WibbeltStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("projectListToolbar"));
    // The layout has to be in place before the add functions, which append through layout(). Their
    // call order is therefore the order on screen.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(6);
    addSearch();
    addSource();
    addScanControls();
    m_scanBusy = BusyMark::bar(BusyMark::listBar, this);
    m_current = new QLabel(this);
    Color::setTextColor(m_current, Color::systemOrange());
    m_status = new QLabel(this);
    Color::setTextColor(m_status, Color::secondary(palette()));
    // This width is also the limit to which show() shortens the status text.
    m_status->setMaximumWidth(260);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("projectListCount"));
    Color::setTextColor(m_count, Color::secondary(palette()));
    for (QLabel* caption : {m_current, m_status})
        caption->setFont(bfont(this, TextStyle::caption));
    row->addStretch(1);
    row->addWidget(m_scanBusy);
    row->addWidget(m_current);
    row->addWidget(m_status);
    row->addWidget(m_count);
}

void ProjectListToolbar::addSearch()
{
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("projectSearch"));
    m_search->setPlaceholderText(QStringLiteral("Name or description — ⏎ asks the AI"));
    m_search->setToolTip(QStringLiteral("Typing searches the text (name, vision, README, PRD). ⏎ asks the AI for "
                                        "projects that fit the description — one call, about 20 seconds."));
    m_search->addAction(QIcon(Icons::pixmap(QStringLiteral("magnifyingglass"), 16, Color::secondary(palette()))),
                        QLineEdit::LeadingPosition);
    // Qt's clear button shows exactly while there is text, spaces included.
    m_search->setClearButtonEnabled(true);
    // Narrow enough that the source segments keep their width beside a long count at the
    // window's smallest.
    m_search->setMinimumWidth(100);
    m_search->setMaximumWidth(320);
    // eventFilter below watches for resizes, to fit the hint to the box.
    m_search->installEventFilter(this);
    layout()->addWidget(m_search);
    // textChanged also fires on setText, which is why show() blocks signals while it writes the
    // search.
    connect(m_search, &QLineEdit::textChanged, this, &ProjectListToolbar::searchChanged);
    connect(m_search, &QLineEdit::returnPressed, this, &ProjectListToolbar::askAI);

    m_folders = new QComboBox(this);
    m_folders->setToolTip(QStringLiteral("Filter by watch folder"));
    // Stays hidden until show() finds at least two watch folders.
    m_folders->hide();
    layout()->addWidget(m_folders);
    // activated comes from the user's choice and not from setCurrentIndex. Entry 0 is "All
    // Folders" and sends no folder; entry 2 sends the text of the second folder.
    connect(m_folders, &QComboBox::activated, this, [this](int index) {
        Q_EMIT folderChanged(index <= 0 ? std::nullopt : std::optional<QString>(m_folders->itemText(index)));
    });
}

void ProjectListToolbar::addSource()
{
    auto* box = new QWidget(this);
    box->setToolTip(PlatformText::shown(QStringLiteral(
        "Local = projects on this computer · GitHub Only = repos from your account that are not cloned")));
    auto* segments = new QHBoxLayout(box);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    // Exclusive by default, with the enum value as button id, which the click handler casts back
    // to a SourceFilter.
    m_sources = new QButtonGroup(box);
    for (SourceFilter source : {SourceFilter::Local, SourceFilter::Github, SourceFilter::All}) {
        auto* segment = new QToolButton(box);
        segment->setText(enumToString(source));
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        Segments::style(*segment);
        m_sources->addButton(segment, int(source));
        segments->addWidget(segment);
    }
    layout()->addWidget(box);
    connect(m_sources, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT sourceChanged(SourceFilter(id)); });

    // Sits directly before the inventory button; show() makes one of the two visible at a time, so
    // they seem to share a place.
    m_inventoryBusy = BusyMark::bar(BusyMark::listBar, this);
    m_inventoryBusy->hide();
    layout()->addWidget(m_inventoryBusy);
    // No text makes it icon-only. The tooltip is left to show(), as it depends on the number of
    // remote repositories.
    m_inventory = toolButton(QStringLiteral("icloud.and.arrow.down"), {}, {});
    m_inventory->setAccessibleName(QStringLiteral("Reload GitHub inventory"));
    connect(m_inventory, &QToolButton::clicked, this, [this] {
        // Without a lifecycle slice to take the request, the click does nothing.
        if (LifecycleRequests* lifecycle = LifecycleDoor::requests(m_store))
            lifecycle->refreshGitHubInventory(true);
    });
}

void ProjectListToolbar::addScanControls()
{
    m_scan = toolButton(QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("Scan"),
                        QStringLiteral("Git + triage chained (~1 s + ~10 s per project). Menu: single stages, disk "
                                       "reload."));
    auto* menu = new QMenu(m_scan);
    connect(menu->addAction(QStringLiteral("Git Only (Fast, No AI)")), &QAction::triggered, this,
            [this] { m_store.scans().gitScanOnly(); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Reload from Disk")), &QAction::triggered, this,
            &ProjectListToolbar::reloadFromDisk);
    m_scan->setMenu(menu);
    // Splits the button: the main part emits clicked and starts the full scan, the arrow only
    // opens the menu.
    m_scan->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_scan, &QToolButton::clicked, this, [this] { m_store.scans().gitScan(); });

    m_select = toolButton(QStringLiteral("square"), QStringLiteral("Select"),
                          QStringLiteral("Select or deselect the visible projects (for the deep analysis)"));
    connect(m_select, &QToolButton::clicked, this, &ProjectListToolbar::toggleSelection);

    m_deep = toolButton(QStringLiteral("scope"), ListTexts::deepLabel(0),
                        QStringLiteral("Stage 2: agentic deep analysis — only the changed ones of the selection "
                                       "(~60 s per project). Right-click forces all."));
    m_deep->setContextMenuPolicy(Qt::CustomContextMenu);
    // Shared by the plain click and the forced run. Each connection keeps its own copy, so it
    // doesn't matter that this local ends with the function.
    const auto deep = [this](bool force) {
        if (AnalysisRequests* analyses = AnalysisDoor::requests(m_store))
            analyses->deepAnalyzeSelected(force);
    };
    connect(m_deep, &QToolButton::clicked, this, [deep] { deep(false); });
    connect(m_deep, &QWidget::customContextMenuRequested, this, [this, deep](const QPoint& at) {
        // The menu can live on the stack because exec blocks until it closes, and a chosen action
        // runs before exec returns.
        QMenu force(this);
        force.addAction(QStringLiteral("Force Deep Analysis"), this, [deep] { deep(true); });
        force.exec(m_deep->mapToGlobal(at));
    });

    m_legend = toolButton(QStringLiteral("info.circle"), {},
                          QStringLiteral("Legend: what do the symbols, colors and columns mean?"));
    m_legend->setAccessibleName(QStringLiteral("Legend"));
    connect(m_legend, &QToolButton::clicked, this, &ProjectListToolbar::showLegend);
}

// Creates a button and appends it to the row, so the order of calls matters. Without text it shows
// the icon alone; such callers set an accessible name, by which button() finds it as well.
QToolButton* ProjectListToolbar::toolButton(const QString& symbol, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(this);
    button->setIcon(QIcon(Icons::pixmap(symbol, 16, Color::secondary(palette()), devicePixelRatioF())));
    button->setText(text);
    button->setToolTip(PlatformText::shown(tip));
    button->setAutoRaise(true);
    button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    layout()->addWidget(button);
    return button;
}

// Brings all widgets in line with the filters and the store. Like any overload named show, it
// hides QWidget::show() for callers of this class and doesn't make the toolbar visible.
void ProjectListToolbar::show(const ListFilters& filters, const std::vector<QUuid>& visible, qsizetype remoteShown)
{
    m_visible = visible;
    const StoreState& state = m_store.state();
    // Written only when different: setText moves the cursor to the end, which would disturb
    // someone typing in the middle. The blocker keeps the write from coming back as searchChanged.
    if (m_search->text() != filters.search) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(filters.search);
    }
    const QStringList names = m_store.cache().watchFolderNames();
    // With fewer than two folders there is nothing to choose between.
    m_folders->setVisible(names.size() >= 2);
    {
        const QSignalBlocker quiet(m_folders);
        m_folders->clear();
        m_folders->addItem(QStringLiteral("All Folders"));
        m_folders->addItems(names);
        // Entries are shifted by one because of "All Folders": a folder at index 1 of the names is
        // entry 2. An unknown folder gives -1 + 1 = 0 and so falls back to "All Folders", as does
        // no filter.
        m_folders->setCurrentIndex(filters.folder ? std::max(0, int(names.indexOf(*filters.folder)) + 1) : 0);
    }
    // Checking from code emits no idClicked, so sourceChanged isn't sent.
    m_sources->button(int(filters.source))->setChecked(true);

    const LifecycleReading* lifecycle = ProjectReadModel::find<LifecycleReading>(m_store);
    // Without a lifecycle slice the toolbar counts no remote repositories and shows no loading.
    const qsizetype remoteOnly = lifecycle ? qsizetype(lifecycle->remoteOnlyRepos().size()) : 0;
    const bool loading = lifecycle && lifecycle->state().inventoryLoading;
    // While the inventory loads, the busy mark stands in the button's place.
    m_inventory->setVisible(!loading);
    m_inventoryBusy->setVisible(loading);
    m_inventory->setToolTip(ListTexts::inventoryTip(remoteOnly));

    const bool scanning = state.isScanning;
    const qsizetype selected = state.selectedProjectIds.size();
    m_scan->setEnabled(!scanning);
    // Filled as soon as anything is selected, even projects that the present filters leave out.
    m_select->setIcon(
        QIcon(Icons::pixmap(selected == 0 ? QStringLiteral("square") : QStringLiteral("checkmark.square.fill"), 16,
                            Color::secondary(palette()), devicePixelRatioF())));
    m_deep->setText(ListTexts::deepLabel(selected));
    // Needs a selection and no scan under way.
    m_deep->setEnabled(!scanning && selected > 0);
    // The name of the current project and its busy mark appear only once the scan names a project;
    // the status line shows for the whole scan.
    const bool current = scanning && state.currentScanProject.has_value();
    m_scanBusy->setVisible(current);
    m_current->setVisible(current);
    m_current->setText(state.currentScanProject.value_or(QString()));
    m_status->setVisible(scanning);
    // Measured against the maximum width rather than the present one, which depends on the layout
    // and may not be settled while the label is hidden.
    m_status->setText(m_status->fontMetrics().elidedText(state.statusLine(), Qt::ElideRight, m_status->maximumWidth()));
    // The whole of each kind as the sidebar's All counts it, so the two never disagree.
    const ListTexts::SliceCount local{qsizetype(visible.size()), qsizetype(steeringItems(m_store).size())};
    // Each kind goes in as a pair of shown and total, local first, then remote.
    m_count->setText(ListTexts::countLabel(local, filters.source, {remoteShown, remoteOnly}, selected));
}

bool ProjectListToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // A narrow box keeps the start of its hint rather than cutting it: the tooltip has it all.
    if (watched == m_search && event->type() == QEvent::Resize) {
        // The same text as in addSearch; a change has to be made in both places.
        const QString full = QStringLiteral("Name or description — ⏎ asks the AI");
        // The hint may take the width less 60 pixels: a box of 320 leaves 260, one of 100 leaves
        // 40. If the full hint is wider than that, the short one is used.
        const int room = m_search->width() - 60;
        m_search->setPlaceholderText(
            m_search->fontMetrics().horizontalAdvance(full) <= room ? full : QStringLiteral("Name or description"));
    }
    return QWidget::eventFilter(watched, event);
}

QString ProjectListToolbar::countText() const
{
    return m_count->text();
}

// Works on the ids from the latest show(). The icon and the counts follow only when show() runs
// again.
void ProjectListToolbar::toggleSelection()
{
    m_store.set(&StoreState::selectedProjectIds,
                ListTexts::selectToggled(m_visible, m_store.state().selectedProjectIds));
}

// Finds a button by its text or accessible name, or gives null. The deep button's text changes
// with the selection, so it has to be asked for by its present label.
QToolButton* ProjectListToolbar::button(const QString& name) const
{
    for (QToolButton* candidate : {m_scan, m_select, m_deep, m_legend, m_inventory})
        if (candidate->text() == name || candidate->accessibleName() == name)
            return candidate;
    return nullptr;
}

// ListTexts decides whether the text is worth a call; otherwise Return does nothing beyond the
// search already made while typing.
void ProjectListToolbar::askAI()
{
    if (ListTexts::returnAsksAI(m_search->text()))
        m_store.attachOnce<AISearchStore>().aiSearch(m_search->text());
}

// A QCoro task starts at once, and dropping the returned Task doesn't cancel it.
void ProjectListToolbar::reloadFromDisk()
{
    reloadRecords(m_store); // runs on by itself
}

void ProjectListToolbar::showLegend()
{
    // Each click makes a new legend that deletes itself on closing; without that attribute they
    // would pile up as children of the toolbar.
    auto* legend = new ProjectListLegend(this);
    legend->setAttribute(Qt::WA_DeleteOnClose);
    // The button's lower left corner, in global coordinates because the popup is a window of its
    // own.
    legend->popUp(m_legend->mapToGlobal(QPoint(0, m_legend->height())));
}

} // namespace tavrin
