#include "Tavrin/MainWindow/Views/MainWindowView.h"

#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/MainWindow/ScreenName.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/DetailEmptyState.h"
#include "Tavrin/MainWindow/Views/HeaderActions.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/PageRegistry.h"
#include "Tavrin/MainWindow/Views/ShellPalette.h"
#include "Tavrin/MainWindow/Views/Sidebar.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

MainWindowView::MainWindowView(WibbeltStore& store, const PageRegistry& registry, const ShellTexts& texts,
                               QWidget* parent)
    : QMainWindow(parent),
      m_store(store),
      m_registry(registry),
      m_texts(texts),
      m_splitter(new QSplitter(Qt::Horizontal, this)),
      m_sidebar(new Sidebar(store, texts)),
      m_list(new ListColumn(store, registry, texts)),
      m_detail(new DetailColumn(store, registry)),
      m_wideHost(new QWidget),
      m_wideEmpty(new DetailEmptyState(m_wideHost))
{
    setWindowTitle(QStringLiteral("Tavrin"));
    setMinimumSize(1100, 700);
    resize(1440, 900);

    m_sidebar->setMinimumWidth(230);
    m_sidebar->setMaximumWidth(300);
    m_list->setMinimumWidth(340);
    m_list->setMaximumWidth(520);
    auto* wideLayout = new QVBoxLayout(m_wideHost);
    wideLayout->setContentsMargins(0, 0, 0, 0);
    wideLayout->addWidget(m_wideEmpty);
    for (QWidget* column :
         {static_cast<QWidget*>(m_sidebar), static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_detail), m_wideHost})
        m_splitter->addWidget(column);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setSizes({252, 420, 768, 0});
    m_wideHost->hide();
    setCentralWidget(m_splitter);
    buildToolbar();
    restoreFrame();

    connect(&store, &WibbeltStore::changed, this, &MainWindowView::storeChanged);
    connectTextInputs();
    refresh();
}

MainWindowView::~MainWindowView() = default;

QString MainWindowView::frameKey()
{
    return QStringLiteral("BrummholtMain/geometry");
}

void MainWindowView::buildToolbar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Main"));
    bar->setObjectName(QStringLiteral("mainToolbar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto icon = [](const char* symbol) {
        return QIcon(Icons::pixmap(QString::fromUtf8(symbol), 16, shellPalette::secondaryText()));
    };
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);

    QAction* evening = bar->addAction(icon("moon"), QStringLiteral("End of Day"), this, [this] {
        {
            const WibbeltStore::Batch batch(m_store);
            m_store.set(&StoreState::mainList, MainList::Feierabend);
            m_store.setMainSelection(std::nullopt);
        }
        if (DoormanStore* doorman = m_store.findSlice<DoormanStore>()) {
            doorman->setEveningRequested(true);
            headerActions::runningThenEvening(doorman); // runs on by itself
        }
    });
    evening->setToolTip(QStringLiteral("End-of-day check: what you touched today that isn’t saved yet"));
    QAction* goals = bar->addAction(icon("calendar"), QStringLiteral("Goals"), this, [] { MainWindow::showGoals(); });
    goals->setToolTip(QStringLiteral("Goals — what each project should reach, and by when"));
    QString assistant = m_store.state().config.assistantName.trimmed();
    if (assistant.isEmpty())
        assistant = QStringLiteral("Zorvan");
    QAction* chat = bar->addAction(icon("bubble.left.and.bubble.right"), QStringLiteral("Chat"), this,
                                   [] { MainWindow::showTool(MainTool::Chat); });
    chat->setToolTip(QStringLiteral("Talk with ") + assistant + QStringLiteral(" about your portfolio"));

    auto* tools = new QMenu(QStringLiteral("Tools"), this);
    const struct {
        const char* title;
        const char* symbol;
        const char* tip;
        MainTool tool;
    } toolEntries[] = {
        {"Idea Brain", "point.3.connected.trianglepath.dotted",
         "Projects, ideas, themes and technology as a map and a list", MainTool::Brain},
        {"Portfolio Knowledge", "lightbulb", "What your projects can do — across all of them", MainTool::Portfolio},
        {"Resonances", "circle.hexagongrid", "Projects that overlap", MainTool::Resonanz},
        {"Calibrate", "scalemass", "Compare pairs: Tavrin learns your standard", MainTool::Calibrate},
    };
    for (const auto& entry : toolEntries) {
        const MainTool tool = entry.tool;
        QAction* action = tools->addAction(icon(entry.symbol), QString::fromUtf8(entry.title), this,
                                           [tool] { MainWindow::showTool(tool); });
        action->setToolTip(QString::fromUtf8(entry.tip));
    }
    tools->setToolTipsVisible(true);
    QAction* toolsAction = tools->menuAction();
    toolsAction->setIcon(icon("wrench.and.screwdriver"));
    toolsAction->setToolTip(QStringLiteral("Idea Brain, Portfolio Knowledge, Resonances, Calibrate"));
    bar->addAction(toolsAction);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(toolsAction)))
        button->setPopupMode(QToolButton::InstantPopup);

    QAction* scan = bar->addAction(icon("viewfinder"), QStringLiteral("Scan"), this,
                                   [this] { m_store.scans().aiScan(); });
    scan->setToolTip(QStringLiteral("Rate new and changed projects — only those cost an AI call"));
    QAction* help = bar->addAction(icon("questionmark.circle"), QStringLiteral("Help"), this,
                                   [] { MainWindow::showTool(MainTool::Hilfe); });
    help->setToolTip(QStringLiteral("What Tavrin can do: search, discover, what’s new"));

    auto* more = new QMenu(QStringLiteral("More"), this);
    more->addAction(QStringLiteral("My Reports & Notes…"), this, [] { MainWindow::showTool(MainTool::Inbox); });
    QAction* moreAction = more->menuAction();
    moreAction->setIcon(icon("ellipsis.circle"));
    bar->addAction(moreAction);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(moreAction)))
        button->setPopupMode(QToolButton::InstantPopup);
}

void MainWindowView::refresh()
{
    readTexts();
    showRoute(true);
}

void MainWindowView::storeChanged(StoreAspects aspects)
{
    const StoreState& state = m_store.state();
    const bool navigation = aspects.testFlag(StoreAspect::Navigation);
    if ((aspects & (StoreAspect::Config | StoreAspect::Projects | StoreAspect::Limits))
        || (navigation && (state.mainSearch != m_textsSearch || state.arbeitDays != m_textsDays)))
        textsMayHaveChanged();
    if (aspects & (StoreAspect::Navigation | StoreAspect::Config))
        m_sidebar->showNavigation();
    // The empty states read the watch folders; a project's page waits for its project.
    if (aspects & (StoreAspect::Navigation | StoreAspect::Config | StoreAspect::Projects))
        showRoute(navigation);
}

void MainWindowView::connectTextInputs()
{
    if (const SteeringStore* steering = m_store.findSlice<SteeringStore>())
        connect(steering, &SteeringStore::rowsChanged, this, &MainWindowView::textsMayHaveChanged);
    connect(&m_store.search(), &SearchStore::docsChanged, this, &MainWindowView::textsMayHaveChanged);
    if (const DoormanStore* doorman = m_store.findSlice<DoormanStore>()) {
        for (const auto signal : {&DoormanStore::matchesChanged, &DoormanStore::sessionsChanged,
                                  &DoormanStore::runningChanged, &DoormanStore::eveningChanged})
            connect(doorman, signal, this, &MainWindowView::textsMayHaveChanged);
    }
}

void MainWindowView::textsMayHaveChanged()
{
    if (std::exchange(m_textsDue, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_textsDue)
                readTexts();
        },
        Qt::QueuedConnection);
}

void MainWindowView::readTexts()
{
    m_textsDue = false;
    m_textsSearch = m_store.state().mainSearch;
    m_textsDays = m_store.state().arbeitDays;
    m_texts.prepare();
    m_sidebar->refresh();
    if (!m_wideShown)
        m_list->refresh();
}

void MainWindowView::showRoute(bool navigated)
{
    const StoreState& state = m_store.state();
    const MainRoute route = MainRoute::parse(state.mainSelection);
    showWide(route.isWide());
    if (route.isWide()) {
        const QString key = state.mainSelection.value_or(QString());
        if (key != m_wideRoute) { // a fresh page for every wide route
            m_wideRoute = key;
            delete m_widePage;
            m_widePage = m_registry.makePage(route.kind, m_store, route.parameter);
            if (m_widePage)
                m_wideHost->layout()->addWidget(m_widePage);
        }
        m_wideEmpty->setVisible(!m_widePage);
        if (!m_widePage)
            m_wideEmpty->show(state.mainList, !state.config.watchedFolders.empty());
        return;
    }
    m_wideRoute.clear();
    delete m_widePage;
    if (navigated)
        m_list->refresh();
    m_detail->refresh();
}

void MainWindowView::showWide(bool wide)
{
    if (wide == m_wideShown)
        return;
    m_wideShown = wide;
    const QList<int> sizes = m_splitter->sizes();
    m_list->setVisible(!wide);
    m_detail->setVisible(!wide);
    m_wideHost->setVisible(wide);
    const int rest = width() - sizes.at(0);
    m_splitter->setSizes(wide ? QList<int>{sizes.at(0), 0, 0, rest} : QList<int>{sizes.at(0), 420, rest - 420, 0});
}

QString MainWindowView::screenName() const
{
    const StoreState& state = m_store.state();
    return screenName::of(state.mainSelection, state.mainList, state.mainTab);
}

void MainWindowView::closeEvent(QCloseEvent* event)
{
    saveFrame();
    QMainWindow::closeEvent(event);
}

void MainWindowView::hideEvent(QHideEvent* event)
{
    saveFrame();
    QMainWindow::hideEvent(event);
}

void MainWindowView::saveFrame() const
{
    QSettings().setValue(frameKey(), saveGeometry());
}

// Centred on the screen; a saved frame takes over.
void MainWindowView::restoreFrame()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    const QByteArray saved = QSettings().value(frameKey()).toByteArray();
    if (!saved.isEmpty())
        restoreGeometry(saved);
}

} // namespace tavrin
