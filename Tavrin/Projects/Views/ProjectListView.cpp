/*
 * Builds the bars and the table once, then keeps one cycle going: a bar's signal writes its field
 * of m_filters and calls refresh(), while store signals go through a zero-interval timer that ends
 * in the same refresh(). Each refresh gathers inputs from the store and the optional readings,
 * runs the pipeline into m_result, hands the rows to the table and then lets showBars() update the
 * bars from that result. Features that may be absent are looked up as pointers and tested, so
 * their inputs fall back to empty ones. Building must come first, because refresh() uses the
 * toolbar, the bars, the table and the empty state without testing them, apart from the steering
 * and GitHub-only bars.
 */
#include "Tavrin/Projects/Views/ProjectListView.h"

#include "Tavrin/Analyses/AnalysisDoor.h"
#include "Tavrin/Analyses/AnalysisRequests.h"
#include "Tavrin/Doorman/FunnelBar.h"
#include "Tavrin/Doorman/Views/FunnelBarView.h"
#include "Tavrin/Lifecycle/LifecycleDoor.h"
#include "Tavrin/Lifecycle/LifecycleRequests.h"
#include "Tavrin/Projects/AISearchStore.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/ListTexts.h"
#include "Tavrin/Projects/Views/AiSearchBar.h"
#include "Tavrin/Projects/Views/ProjectListEmptyState.h"
#include "Tavrin/Projects/Views/ProjectListToolbar.h"
#include "Tavrin/Projects/Views/ProjectTableModel.h"
#include "Tavrin/Projects/Views/ProjectTableView.h"
#include "Tavrin/Projects/Views/RemoteBar.h"
#include "Tavrin/Projects/Views/TableRowActions.h"
#include "Tavrin/ReadModel/AgentsAtWork.h"
#include "Tavrin/ReadModel/AnalysisReading.h"
#include "Tavrin/ReadModel/LifecycleReading.h"
#include "Tavrin/ReadModel/LookAlikes.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/Views/ArchiveSheet.h"
#include "Tavrin/Steering/Views/SteeringBar.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

ProjectListView::ProjectListView(WibbeltStore& store, const MainTableRequest& request, TableHints hints,
                                 QWidget* parent)
    : QWidget(parent), m_store(store), m_filters(ListFilters::from(request)), m_hints(std::move(hints))
{
    setObjectName(QStringLiteral("projectListPage"));
    // Single shot with no delay: the first store signal arms the timer, further signals in the
    // same turn only re-arm it, and the timeout comes once control is back in the event loop. Ten
    // signals from one store update thus cost one refresh.
    m_refreshSoon.setSingleShot(true);
    m_refreshSoon.setInterval(0);
    connect(&m_refreshSoon, &QTimer::timeout, this, &ProjectListView::refresh);
    build();
    // Connected before the first refresh, so that a store change set off by that refresh is still
    // followed by another one.
    connectStore();
    refresh();
}

// Runs once, from the constructor. The optional bars are decided here, so a feature has to be
// attached to the store before the page is made to get its bar.
void ProjectListView::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_toolbar = new ProjectListToolbar(m_store, this);
    column->addWidget(m_toolbar);
    connect(m_toolbar, &ProjectListToolbar::searchChanged, this, [this](const QString& text) {
        m_filters.search = text;
        refresh(); // per keystroke, at once
    });
    connect(m_toolbar, &ProjectListToolbar::folderChanged, this, [this](const std::optional<QString>& folder) {
        m_filters.folder = folder;
        refresh();
    });
    connect(m_toolbar, &ProjectListToolbar::sourceChanged, this, [this](SourceFilter source) {
        m_filters.source = source;
        refresh();
    });

    m_aiBar = new AiSearchBar(m_store, this);
    column->addWidget(m_aiBar);

    // The funnel gets a callback instead of a copy of the result, so it reads whatever m_result
    // holds when it asks. The page is both the funnel's parent and the captured this.
    m_funnel = new FunnelBarView(
        m_store, [this] { return m_result.searched; },
        [this] {
            // Without the analysis feature there is nobody to take the request, and the press does
            // nothing.
            if (AnalysisRequests* analyses = AnalysisDoor::requests(m_store))
                analyses->deepAnalyzeAboveThreshold(FunnelBar::deepMinGem, false);
        },
        this);
    // Set before the signal below is connected: refresh() must not run yet, since m_table and
    // m_empty are made only at the end of this method.
    m_funnel->setHideRetired(m_filters.hideRetired);
    column->addWidget(m_funnel);
    connect(m_funnel, &FunnelBarView::hideRetiredChanged, this, [this](bool hide) {
        m_filters.hideRetired = hide;
        refresh();
    });

    m_steeringBar = SteeringBar::overStore(m_store, this);
    if (m_steeringBar) {
        // As with the funnel, the starting values go in ahead of the connections, so they cannot
        // lead into a refresh of a half-built page.
        m_steeringBar->setFilter(m_filters.steering);
        m_steeringBar->setVerdict(m_filters.verdict);
        column->addWidget(m_steeringBar);
        connect(m_steeringBar, &SteeringBar::filterChanged, this, [this](SteeringFilter filter) {
            m_filters.steering = filter;
            refresh();
        });
        connect(m_steeringBar, &SteeringBar::verdictChanged, this,
                [this](std::optional<PortfolioDecision::Verdict> verdict) {
                    m_filters.verdict = verdict;
                    refresh();
                });
        connect(m_steeringBar, &SteeringBar::archiveRequested, this, [this](const ArchiveRequest& request) {
            LifecycleRequests* lifecycle = LifecycleDoor::requests(m_store);
            if (!lifecycle)
                return;
            auto* sheet = new ArchiveSheet(
                request.items,
                [lifecycle](std::vector<SteeringItem> rows) { return lifecycle->archive(std::move(rows)); }, this);
            // open() returns at once, so the sheet lives on the heap and deletes itself on
            // closing. Without this attribute each closed sheet would stay a child of the page
            // until the page goes.
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->open();
        });
    }

    const LifecycleReading* lifecycle = ProjectReadModel::find<LifecycleReading>(m_store);
    // The bar takes both sides by reference, the reading and the requests, so it is made only when
    // both exist; otherwise m_remoteBar stays null and showBars() skips it.
    if (LifecycleRequests* requests = LifecycleDoor::requests(m_store); lifecycle && requests) {
        m_remoteBar = new RemoteBar(*lifecycle, *requests, this);
        column->addWidget(m_remoteBar);
    }

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedHeight(1);
    column->addWidget(separator);

    auto* stack = new QGridLayout;
    m_table = new ProjectTableView(this);
    m_empty = new ProjectListEmptyState(m_store, this);
    // Table and empty state share one grid cell. The empty state is created second and so lies
    // above the table, which stays in place underneath; showing or hiding the empty state is all
    // that switches between them.
    stack->addWidget(m_table, 0, 0);
    stack->addWidget(m_empty, 0, 0);
    column->addLayout(stack, 1);
    attachRowActions(*m_table, m_store);
}

void ProjectListView::connectStore()
{
    // Changes in other aspects do not reach the rows through this connection. The test is a bit
    // mask, so one matching aspect among several is enough.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects
            & (StoreAspect::Projects | StoreAspect::Config | StoreAspect::Scan | StoreAspect::Status
               | StoreAspect::Ticks))
            scheduleRefresh();
    });
    const auto soon = [this] { scheduleRefresh(); };
    connect(&m_store.search(), &SearchStore::docsChanged, this, soon);
    connect(&m_store.attachOnce<AISearchStore>(), &AISearchStore::aiSearchChanged, this, soon);
    watchSteering(m_store, this, soon);
    // From here on each source is optional and is looked up this one time; refresh() looks its
    // readings up anew, but only a feature present now triggers a refresh by itself.
    if (const LifecycleReading* lifecycle = ProjectReadModel::find<LifecycleReading>(m_store))
        lifecycle->watchRepos(this, soon);
    if (const AnalysisReading* analyses = ProjectReadModel::find<AnalysisReading>(m_store))
        analyses->watchRuns(this, soon);
    if (CostRadarStore* costs = m_store.findSlice<CostRadarStore>()) {
        connect(costs, &CostRadarStore::reportChanged, this, soon);
        connect(costs, &CostRadarStore::bookChanged, this, soon);
    }
    if (const LookAlikes* matches = ProjectReadModel::find<LookAlikes>(m_store))
        matches->watchMatches(this, soon);
    if (const AgentsAtWork* agents = ProjectReadModel::find<AgentsAtWork>(m_store))
        agents->watchSessions(this, soon);
    if (const RunningReading* running = ProjectReadModel::find<RunningReading>(m_store))
        running->watchRunning(this, soon);
}

void ProjectListView::scheduleRefresh()
{
    m_refreshSoon.start();
}

void ProjectListView::setFilters(const ListFilters& filters)
{
    // Replaced before the bars are told, so a bar that answers with its change signal writes back
    // a value that is already there. The search text, folder and source reach the toolbar later,
    // through refresh() and showBars().
    m_filters = filters;
    m_funnel->setHideRetired(filters.hideRetired);
    if (m_steeringBar) {
        m_steeringBar->setFilter(filters.steering);
        m_steeringBar->setVerdict(filters.verdict);
    }
    refresh();
}

// Puts one refresh's inputs together. The caller keeps the steering rows, the index, the
// repositories and the hits in locals that last until the refresh ends, so this holds whether or
// not the result refers to them.
ListInputs ProjectListView::inputs(const std::vector<SteeringItem>& steering,
                                   const QHash<QUuid, const SteeringItem*>& byId,
                                   const std::vector<GitHubRepo>& remoteOnly, const QSet<QString>& aiHits) const
{
    // The steering feature's clock wins over the store's. lookups() chooses the same way, so
    // filtering and the cells judge a row's age by the same source of time.
    const SteeringReading* steeringStore = ProjectReadModel::find<SteeringReading>(m_store);
    return {m_store.cache().prioritizedProjects(),
            steering,
            byId,
            remoteOnly,
            m_store.search().state().searchDocs,
            aiHits,
            steeringStore ? steeringStore->now() : m_store.now()};
}

// Collects what the cells show beyond the pipeline's rows. A source whose feature is absent keeps
// its default value, so the cells need no knowledge of which features are attached.
TableLookups ProjectListView::lookups(const std::vector<SteeringItem>& steering) const
{
    TableSources sources;
    const SteeringReading* steeringStore = ProjectReadModel::find<SteeringReading>(m_store);
    sources.now = steeringStore ? steeringStore->now() : m_store.now();
    sources.steering = steering;
    sources.selected = m_store.state().selectedProjectIds;
    if (const AnalysisReading* analyses = ProjectReadModel::find<AnalysisReading>(m_store))
        sources.deepRunning = analyses->state().deepAnalyzingIds;
    if (const LifecycleReading* lifecycle = ProjectReadModel::find<LifecycleReading>(m_store))
        sources.inventory = lifecycle->state().githubInventory;
    if (const RunningReading* running = ProjectReadModel::find<RunningReading>(m_store))
        sources.running = running->running();
    if (const AgentsAtWork* agents = ProjectReadModel::find<AgentsAtWork>(m_store))
        sources.sessions = agents->sessions();
    if (const LookAlikes* matches = ProjectReadModel::find<LookAlikes>(m_store))
        sources.twins = matches->doormanOpen();
    // A hint given by the page's creator comes first, and the cost radar fills in only when that
    // function is empty. m_hints is copied, not moved, because each refresh needs it again.
    sources.costHint = m_hints.costHint;
    if (!sources.costHint) {
        if (const CostRadarStore* costs = m_store.findSlice<CostRadarStore>())
            sources.costHint = [costs](const QString& path) { return costs->costHint(path); };
    }
    sources.goalLine = m_hints.goalLine;
    return TableLookups(std::move(sources));
}

void ProjectListView::refresh()
{
    // A refresh that runs now already covers the changes the timer was armed for, so a pending one
    // is dropped. Signals that arrive during this run arm it again.
    m_refreshSoon.stop();
    const SteeringReading* steeringStore = ProjectReadModel::find<SteeringReading>(m_store);
    // A copy: the steering bar may have the store rebuild its rows while this refresh reads them.
    const std::vector<SteeringItem> steering = steeringStore ? steeringStore->steeringItems()
                                                             : std::vector<SteeringItem>{};
    // The index holds pointers to the rows of the local vector, which is why that vector is const
    // and outlives every use of the index below.
    const QHash<QUuid, const SteeringItem*> byId = ListPipeline::byId(steering);
    const LifecycleReading* lifecycle = ProjectReadModel::find<LifecycleReading>(m_store);
    const std::vector<GitHubRepo> remoteOnly = lifecycle ? lifecycle->remoteOnlyRepos() : std::vector<GitHubRepo>{};
    QSet<QString> aiHits;
    // Hits belong to the current search text, and with no text the set stays empty. They are kept
    // by path, so two hits on the same path count once.
    if (!m_filters.search.isEmpty())
        for (const AISearchHit& hit : m_store.attachOnce<AISearchStore>().aiHits(m_filters.search))
            aiHits.insert(hit.path);
    const ListInputs in = inputs(steering, byId, remoteOnly, aiHits);
    // Assigned before any view is told, since the funnel's callback and showBars() read m_result.
    m_result = ListPipeline::run(in, m_filters);
    m_table->tableModel().setRows(m_result.rows, lookups(steering));
    showBars(steering, in);
    Q_EMIT refreshed();
}

void ProjectListView::showBars(const std::vector<SteeringItem>& steering, const ListInputs& in)
{
    std::vector<QUuid> visible;
    visible.reserve(m_result.filtered.size());
    for (const PriorityProject& project : m_result.filtered)
        visible.push_back(project.id);
    // Counts the rows that carry a repository: with 12 rows of which 3 return one from repo(), the
    // toolbar gets 3.
    const auto remoteShown = std::count_if(m_result.rows.begin(), m_result.rows.end(),
                                           [](const TableRow& row) { return row.repo() != nullptr; });
    m_toolbar->show(m_filters, visible, qsizetype(remoteShown));
    const bool aiSearching = m_store.attachOnce<AISearchStore>().state().aiSearching;
    // The AI bar needs both a search text and rows. When a search leaves no rows, the empty state
    // below takes over and gets the search text and the AI state instead.
    m_aiBar->setVisible(!m_filters.search.isEmpty() && !m_result.rows.empty());
    // isVisibleTo() ignores whether the page itself is on screen. isVisible() would be false
    // during the constructor's refresh and leave the bar without its text.
    if (m_aiBar->isVisibleTo(this))
        m_aiBar->show(m_filters.search);
    m_funnel->refresh();
    if (m_steeringBar) {
        // The bar builds its strip anew on each call: only when its rows changed.
        std::vector<SteeringItem> visible = ListPipeline::visibleSteering(m_result.filtered, in, m_filters);
        const SteeringReading* rows = ProjectReadModel::find<SteeringReading>(m_store);
        const qint64 version = rows ? rows->rowsVersion() : 0;
        // The version catches changed steering data, the comparison a changed selection of rows.
        // Typing a letter that leaves the same items visible changes neither, and the strip stays.
        // m_barVersion starts at -1, which differs from the 0 used without a reading, so the first
        // call passes.
        if (version != m_barVersion || visible != m_barVisible) {
            m_barVersion = version;
            // Copied here because the vector itself is moved into the bar on the next line; the
            // copy is what the next refresh compares with.
            m_barVisible = visible;
            m_steeringBar->setRows(steering, std::move(visible));
        }
    }
    if (m_remoteBar) {
        // The GitHub-only rows' bar, in the unsliced list that shows them.
        std::vector<GitHubRepo> repos;
        for (const TableRow& row : m_result.rows)
            if (const GitHubRepo* repo = row.repo())
                repos.push_back(*repo);
        // Filled before the visibility is decided, and also when the list is empty, so a hidden
        // bar does not hold on to the repositories of an earlier result.
        m_remoteBar->setRepos(repos, in.now);
        m_remoteBar->setVisible(m_filters.source != SourceFilter::Local && m_filters.steering == SteeringFilter::None
                                && !repos.empty());
    }
    const bool empty = m_result.rows.empty();
    m_empty->setVisible(empty);
    if (empty) {
        const bool foundNothing = m_store.attachOnce<AISearchStore>().aiFoundNothing(m_filters.search);
        m_empty->show(
            ListTexts::emptyState(m_filters, !m_store.state().config.watchedFolders.empty(), aiSearching, foundNothing),
            m_filters.search, aiSearching);
    }
}

} // namespace tavrin
