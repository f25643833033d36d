#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/Views/QuitKey.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/TextSize.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/MainWindow/FrameFit.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/DetailStatusBar.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/ShellPalette.h"
#include "Tavrin/MainWindow/Views/ShellTexts.h"
#include "Tavrin/MainWindow/Views/Sidebar.h"
#include "Tavrin/MainWindow/Views/WidePageHeader.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/PlatformText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {
namespace {

// The columns' widths at the default size: room for every sidebar title and list title.
constexpr int sidebarWidth = 280;
constexpr int listWidth = 460;
constexpr QSize defaultSize(1440, 900);
// The least size: a 1024 × 600 screen holds the whole window; below the default size the detail
// column scrolls.
constexpr QSize leastSize(1024, 600);

} // namespace

MainWindowView::MainWindowView(const MainRegistry& registry, QWidget* parent)
    : QMainWindow(parent),
      m_store(registry.store()),
      m_registry(registry),
      m_texts(new ShellTexts(
          registry, [&store = registry.store()] { return store.now(); }, this)),
      m_splitter(new QSplitter(Qt::Horizontal, this)),
      m_sidebar(new Sidebar(m_store, registry, *m_texts)),
      m_list(new ListColumn(m_store, registry, *m_texts)),
      m_detail(new DetailColumn(m_store, registry)),
      m_wideHost(new QWidget),
      m_wideHeader(new WidePageHeader(m_store, m_wideHost)),
      m_wideBlank(new QWidget(m_wideHost))
{
    setWindowTitle(QStringLiteral("Tavrin"));
    setMinimumSize(leastSize);
    resize(defaultSize);

    m_sidebar->setMinimumWidth(230);
    m_sidebar->setMaximumWidth(300);
    m_list->setMinimumWidth(250);
    m_list->setMaximumWidth(520);
    auto* wideLayout = new QVBoxLayout(m_wideHost);
    wideLayout->setContentsMargins(0, 0, 0, 0);
    wideLayout->setSpacing(0);
    wideLayout->addWidget(m_wideHeader);
    wideLayout->addWidget(m_wideBlank, 1);
    // A wide page covers the detail column and its status line; the outcome of what one starts
    // (a scan, a question) still needs a place to show.
    wideLayout->addWidget(new DetailStatusBar(m_store, m_wideHost));
    for (QWidget* column :
         {static_cast<QWidget*>(m_sidebar), static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_detail), m_wideHost})
        m_splitter->addWidget(column);
    m_splitter->setChildrenCollapsible(false);
    // A change of the window's width goes to the list and detail columns; the sidebar keeps its
    // width, so that its titles stay whole.
    for (const auto& [index, stretch] : {std::pair{0, 0}, {1, 1}, {2, 5}, {3, 1}})
        m_splitter->setStretchFactor(index, stretch);
    m_wideHost->hide();
    setCentralWidget(m_splitter);
    buildToolbar();
    addWindowKeys();
    restoreFrame();
    placeColumns(sidebarWidth);
    // A window root of the interface text size: every font below follows the setting.
    Typography::apply(this, TextSize::storedScale());

    connect(&m_store, &WibbeltStore::changed, this, &MainWindowView::storeChanged);
    if (const auto& watch = m_registry.ports().webPage().watch)
        watch(this, [this] { placeRoute(false); });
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
    const QColor ink = Color::secondary(palette());
    const auto icon = [ink](const QString& symbol) { return QIcon(Icons::pixmap(symbol, 16, ink)); };
    // What a button or menu shows: this platform's words, an "&" as itself.
    const auto shown = [](const QString& text) { return PlatformText::onControl(text); };
    const auto tip = [](QAction* action, const QString& text) { action->setToolTip(PlatformText::shown(text)); };
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);

    // The features' own actions first.
    for (const ToolbarEntry& entry : m_registry.tools().toolbarActions())
        tip(bar->addAction(icon(entry.symbol), shown(entry.title), this, entry.run), entry.tip);
    QAction* goals = bar->addAction(icon(QStringLiteral("calendar")), shown(QStringLiteral("Goals")), this,
                                    [] { MainWindow::showGoals(); });
    tip(goals, QStringLiteral("Goals — what each project should reach, and by when"));
    QString assistant = m_store.state().config.assistantName.trimmed();
    if (assistant.isEmpty())
        assistant = QStringLiteral("Zorvan");
    QAction* chat = bar->addAction(icon(QStringLiteral("bubble.left.and.bubble.right")), shown(QStringLiteral("Chat")),
                                   this, [] { MainWindow::showTool(MainTool::Chat); });
    tip(chat, QStringLiteral("Talk with ") + assistant + QStringLiteral(" about your portfolio"));

    QMenu* tools = buildToolsMenu(ink);
    QAction* toolsAction = tools->menuAction();
    toolsAction->setIcon(icon(QStringLiteral("wrench.and.screwdriver")));
    bar->addAction(toolsAction);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(toolsAction)))
        button->setPopupMode(QToolButton::InstantPopup);

    QAction* scan = bar->addAction(icon(QStringLiteral("viewfinder")), shown(QStringLiteral("Scan")), this,
                                   [this] { m_store.scans().aiScan(); });
    tip(scan, QStringLiteral("Rate new and changed projects — only those cost an AI call"));
    QAction* help = bar->addAction(icon(QStringLiteral("questionmark.circle")), shown(QStringLiteral("Help")), this,
                                   [] { MainWindow::showTool(MainTool::Hilfe); });
    tip(help, QStringLiteral("What Tavrin can do: search, discover, what’s new"));

    auto* more = new QMenu(shown(QStringLiteral("More")), this);
    // The feedback window belongs to a feature: the window opens it through its route.
    more->addAction(shown(QStringLiteral("Feedback…")), this, [this] {
        const auto found = m_registry.bridge().navigations().find(QStringLiteral("feedback"));
        if (found != m_registry.bridge().navigations().end())
            found->second({});
    });
    more->addAction(shown(QStringLiteral("My Reports & Notes…")), this, [] { MainWindow::showTool(MainTool::Inbox); });
    QAction* moreAction = more->menuAction();
    moreAction->setIcon(icon(QStringLiteral("ellipsis.circle")));
    bar->addAction(moreAction);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(moreAction)))
        button->setPopupMode(QToolButton::InstantPopup);
}

// The registered tools that ask for a menu entry, in catalogue order; the menu's tooltip names them.
QMenu* MainWindowView::buildToolsMenu(const QColor& ink)
{
    auto* tools = new QMenu(PlatformText::onControl(QStringLiteral("Tools")), this);
    QStringList titles;
    for (const auto& [tool, entry] : m_registry.tools().all()) {
        if (!entry->toolsMenu)
            continue;
        const MainTool chosen = tool;
        QAction* action = tools->addAction(QIcon(Icons::pixmap(entry->symbol, 16, ink)),
                                           PlatformText::onControl(mainTools::title(tool)), this,
                                           [chosen] { MainWindow::showTool(chosen); });
        action->setToolTip(PlatformText::shown(entry->tip));
        titles << mainTools::title(tool);
    }
    tools->setToolTipsVisible(true);
    tools->menuAction()->setToolTip(PlatformText::shown(titles.join(QStringLiteral(", "))));
    return tools;
}

// Ctrl+W closes the window (the application stays in the tray), Ctrl+Q quits the application.
void MainWindowView::addWindowKeys()
{
    auto* closeAction = new QAction(QStringLiteral("Close Window"), this);
    closeAction->setObjectName(QStringLiteral("closeWindow"));
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    auto* quitAction = new QAction(QStringLiteral("Quit Tavrin"), this);
    quitAction->setObjectName(QStringLiteral("quitApplication"));
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quitAction, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    addActions({closeAction, quitAction});
    new QuitKey(this); // the same key in a sheet or dialog over the window
}

void MainWindowView::refresh()
{
    m_sidebar->refresh();
    showRoute(true);
}

QWidget* MainWindowView::shownPage() const
{
    return m_wideShown ? m_widePage.data() : m_detail->page();
}

// A page just shown may take keys that a text field keeps for itself (the arrows of a choice):
// the search field lets go of the focus it still holds from before.
void MainWindowView::leaveSearchForPage()
{
    if (m_sidebar->searchField().hasFocus())
        m_sidebar->searchField().clearFocus();
}

void MainWindowView::storeChanged(StoreAspects aspects)
{
    const bool navigation = aspects.testFlag(StoreAspect::Navigation);
    if (aspects & (StoreAspect::Navigation | StoreAspect::Config))
        m_sidebar->showNavigation();
    // The empty states read the watch folders; a project's page waits for its project.
    if (aspects & (StoreAspect::Navigation | StoreAspect::Config | StoreAspect::Projects))
        showRoute(navigation);
}

void MainWindowView::showRoute(bool navigated)
{
    const QPointer<QWidget> before = shownPage();
    placeRoute(navigated);
    if (shownPage() && shownPage() != before)
        leaveSearchForPage();
}

void MainWindowView::placeRoute(bool navigated)
{
    const StoreState& state = m_store.state();
    const MainRoute route = MainRoute::parse(state.mainSelection);
    showWide(route.isWide());
    if (route.isWide()) {
        const QString selection = state.mainSelection.value_or(QString());
        const WebPagePort& web = m_registry.ports().webPage();
        m_wideHeader->show(state.mainList, selection, web.title ? web.title() : QString());
        const QString key = mainTools::widePageKey(selection, web.address ? web.address() : std::nullopt);
        if (key != m_wideRoute) { // a fresh page for every wide route and web address
            m_wideRoute = key;
            WidgetSwap::retire(m_widePage);
            m_widePage = m_registry.pages().make(route.kind, route.parameter);
            if (m_widePage) // between the header and the status line
                static_cast<QVBoxLayout*>(m_wideHost->layout())
                    ->insertWidget(m_wideHost->layout()->count() - 1, m_widePage, 1);
            m_registry.pages().shown(route.kind);
        }
        // A wide route nothing hosts stays blank under its header: the detail column's invitation
        // to pick an item would point at a list this page has none of.
        m_wideBlank->setVisible(!m_widePage);
        return;
    }
    m_wideRoute.clear();
    WidgetSwap::retire(m_widePage);
    m_widePage = nullptr;
    if (navigated)
        m_list->refresh();
    m_detail->refresh();
}

void MainWindowView::showWide(bool wide)
{
    if (wide == m_wideShown)
        return;
    m_wideShown = wide;
    // The sidebar keeps the width the user gave it; before the window is first laid out the
    // splitter knows no widths yet.
    const int sidebar = m_splitter->isVisible() ? m_splitter->sizes().at(0) : sidebarWidth;
    m_list->setVisible(!wide);
    m_detail->setVisible(!wide);
    m_wideHost->setVisible(wide);
    placeColumns(sidebar);
}

// A window narrower than the default takes a sixth of the difference from the list column and
// the rest from the detail column, as resizing it would.
void MainWindowView::placeColumns(int sidebar)
{
    const int rest = width() - sidebar;
    const int list = std::clamp(listWidth - (defaultSize.width() - width()) / 6, m_list->minimumWidth(), listWidth);
    m_splitter->setSizes(m_wideShown ? QList<int>{sidebar, 0, 0, rest} : QList<int>{sidebar, list, rest - list, 0});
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

void MainWindowView::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    fitFrame();
}

// A window manager that places the window itself may not move it after framing it; it hands
// the framed window the focus all the same.
void MainWindowView::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        fitFrame();
}

// Once the window manager has framed the window, the frame too goes inside the screen's available
// area, so that no title bar pushes the status line below the screen's edge.
void MainWindowView::fitFrame()
{
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    if (!m_fitFrame || !isVisible() || margins.isNull() || !screen())
        return;
    m_fitFrame = false;
    const QRect placed = frameFit::fitted(frame, margins, screen()->availableGeometry(), minimumSize());
    if (placed.size() != frame.size())
        resize(placed.size().shrunkBy(margins));
    if (placed.topLeft() != frame.topLeft())
        move(placed.topLeft());
}

// A frame saved on a larger screen (a monitor since unplugged) is cut to this one and moved onto
// it, whether or not a window manager frames it later.
void MainWindowView::fitInto(const QScreen* screen)
{
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    resize(size().boundedTo(available.size()).expandedTo(minimumSize()));
    QRect frame(pos(), size());
    frame.moveRight(std::min(frame.right(), available.right()));
    frame.moveBottom(std::min(frame.bottom(), available.bottom()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    move(frame.topLeft());
}

void MainWindowView::saveFrame() const
{
    ViewState::store(frameKey(), QString::fromLatin1(saveGeometry().toBase64()));
}

// Centred on the screen and no larger than it, its left edge (the sidebar) on it; a saved frame
// takes over. Either is fitted once framed: a frame saved before a panel took room, or where the
// window manager drew a thinner frame, would reach beyond the screen's edge.
void MainWindowView::restoreFrame()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        resize(size().boundedTo(available.size()).expandedTo(minimumSize()));
        QRect frame(QPoint(), size());
        frame.moveCenter(available.center());
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
        move(frame.topLeft());
    }
    const QByteArray saved = QByteArray::fromBase64(ViewState::value(frameKey()).toString().toLatin1());
    // Only a frame that no longer fits the screen at all is cut here; one that merely reaches
    // under a panel is fitted with its frame once the window manager has framed it (fitFrame).
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!saved.isEmpty() && restoreGeometry(saved) && primary && !primary->geometry().contains(geometry()))
        fitInto(primary);
    m_fitFrame = true;
}

} // namespace tavrin
