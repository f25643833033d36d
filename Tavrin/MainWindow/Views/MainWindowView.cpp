#include "Tavrin/MainWindow/Views/MainWindowView.h"

#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/MainWindow/ScreenName.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/DetailEmptyState.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/ShellPalette.h"
#include "Tavrin/MainWindow/Views/ShellTexts.h"
#include "Tavrin/MainWindow/Views/Sidebar.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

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

namespace {

QIcon icon(const QString& symbol)
{
    return QIcon(Icons::pixmap(symbol, 16, shellPalette::secondaryText()));
}

} // namespace

MainWindowView::MainWindowView(const MainRegistry& registry, QWidget* parent)
    : QMainWindow(parent),
      m_store(registry.store()),
      m_registry(registry),
      m_texts(new ShellTexts(
          registry, [] { return dates::now(); }, this)),
      m_splitter(new QSplitter(Qt::Horizontal, this)),
      m_sidebar(new Sidebar(m_store, registry, *m_texts)),
      m_list(new ListColumn(m_store, registry, *m_texts)),
      m_detail(new DetailColumn(m_store, registry)),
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

    connect(&m_store, &WibbeltStore::changed, this, &MainWindowView::refresh);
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
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);

    // The features' own actions first.
    for (const ToolbarEntry& entry : m_registry.toolbarActions()) {
        QAction* action = bar->addAction(icon(entry.symbol), entry.title, this, entry.run);
        action->setToolTip(entry.tip);
    }
    QAction* goals = bar->addAction(icon(QStringLiteral("calendar")), QStringLiteral("Goals"), this,
                                    [] { MainWindow::showGoals(); });
    goals->setToolTip(QStringLiteral("Goals — what each project should reach, and by when"));
    QString assistant = m_store.state().config.assistantName.trimmed();
    if (assistant.isEmpty())
        assistant = QStringLiteral("Zorvan");
    QAction* chat = bar->addAction(icon(QStringLiteral("bubble.left.and.bubble.right")), QStringLiteral("Chat"), this,
                                   [] { MainWindow::showTool(MainTool::Chat); });
    chat->setToolTip(QStringLiteral("Talk with ") + assistant + QStringLiteral(" about your portfolio"));

    QMenu* tools = buildToolsMenu();
    QAction* toolsAction = tools->menuAction();
    toolsAction->setIcon(icon(QStringLiteral("wrench.and.screwdriver")));
    bar->addAction(toolsAction);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(toolsAction)))
        button->setPopupMode(QToolButton::InstantPopup);

    QAction* scan = bar->addAction(icon(QStringLiteral("viewfinder")), QStringLiteral("Scan"), this,
                                   [this] { m_store.scans().aiScan(); });
    scan->setToolTip(QStringLiteral("Rate new and changed projects — only those cost an AI call"));
    QAction* help = bar->addAction(icon(QStringLiteral("questionmark.circle")), QStringLiteral("Help"), this,
                                   [] { MainWindow::showTool(MainTool::Hilfe); });
    help->setToolTip(QStringLiteral("What Tavrin can do: search, discover, what’s new"));

    auto* more = new QMenu(QStringLiteral("More"), this);
    more->addAction(QStringLiteral("My Reports & Notes…"), this, [] { MainWindow::showTool(MainTool::Inbox); });
    QAction* moreAction = more->menuAction();
    moreAction->setIcon(icon(QStringLiteral("ellipsis.circle")));
    bar->addAction(moreAction);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(moreAction)))
        button->setPopupMode(QToolButton::InstantPopup);
}

// The registered tools that ask for a menu entry, in catalogue order; the menu's tooltip names them.
QMenu* MainWindowView::buildToolsMenu()
{
    auto* tools = new QMenu(QStringLiteral("Tools"), this);
    QStringList titles;
    for (const auto& [tool, entry] : m_registry.tools()) {
        if (!entry->toolsMenu)
            continue;
        const MainTool chosen = tool;
        QAction* action = tools->addAction(icon(entry->symbol), mainTools::title(tool), this,
                                           [chosen] { MainWindow::showTool(chosen); });
        action->setToolTip(entry->tip);
        titles << mainTools::title(tool);
    }
    tools->setToolTipsVisible(true);
    tools->menuAction()->setToolTip(titles.join(QStringLiteral(", ")));
    return tools;
}

void MainWindowView::refresh()
{
    const StoreState& state = m_store.state();
    const MainRoute route = MainRoute::parse(state.mainSelection);
    showWide(route.isWide());
    m_sidebar->refresh();
    if (route.isWide()) {
        const QString key = state.mainSelection.value_or(QString());
        if (key != m_wideRoute) { // a fresh page for every wide route
            m_wideRoute = key;
            delete m_widePage;
            m_widePage = m_registry.makePage(route.kind, route.parameter);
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
