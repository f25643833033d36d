/*
 * Opens the application's pages by route name for automation clients. navigate() first offers the
 * route to the handlers the features registered, then awaits "panel" itself and leaves the other
 * routes to navigateNow(). The table routes write a request into the store and then show the main
 * window, while the panel routes work through the hooks and the preview window that
 * AutomationBridge holds. A route nobody handles is answered with a false result that names it.
 */
#include "Tavrin/Automation/WibbeltNavigationProvider.h"

#include "Tavrin/Automation/AutomationBridge.h"
#include "Tavrin/Automation/PanelBackdrop.h"
#include "Tavrin/Automation/ProjectTabName.h"
#include "Tavrin/Automation/WindowList.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QSet>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>

namespace tavrin {

namespace {

using Parameters = QMap<QString, QString>;

NavigationResult done(const QString& message)
{
    return {true, message};
}

// Chooses the source filter without ever failing. The value is tried as it stands, then in lower
// case, so "GITHUB" gives Github; a missing or unknown value gives Local.
SourceFilter sourceOf(const std::optional<QString>& value)
{
    if (!value)
        return SourceFilter::Local;
    if (const auto exact = enumFromString<SourceFilter>(*value))
        return *exact;
    const QString lower = value->toLower();
    if (lower == QStringLiteral("github"))
        return SourceFilter::Github;
    if (lower == QStringLiteral("all"))
        return SourceFilter::All;
    return SourceFilter::Local;
}

// The registered section the caller named: its raw text exactly, else ignoring case.
std::optional<SettingsSection> sectionOf(const std::vector<SettingsSection>& sections,
                                         const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    // Two passes, so that an exact match anywhere in the list beats an earlier section that
    // differs only in case.
    for (const SettingsSection& section : sections)
        if (section.raw == *value)
            return section;
    for (const SettingsSection& section : sections)
        if (section.raw.toLower() == value->toLower())
            return section;
    return std::nullopt;
}

QString sectionNames(const std::vector<SettingsSection>& sections)
{
    QStringList names;
    for (const SettingsSection& section : sections)
        names << section.raw;
    return names.join(u", "_qs);
}

} // namespace

const MainRegistry& WibbeltNavigationProvider::registry() const
{
    return m_registry ? *m_registry : MainWindow::registry();
}

QStringList WibbeltNavigationProvider::availableRoutes() const
{
    // A fixed list in its own order: activity, goals, calibration, brain and dashboard are
    // handled but not advertised.
    return {u"list"_qs,       u"cockpit"_qs,         u"settings"_qs,  u"inbox"_qs, u"feedback"_qs,
            u"resonanzen"_qs, u"resonanzCluster"_qs, u"steuerung"_qs, u"chat"_qs,  u"mission"_qs,
            u"panel"_qs,      u"panelPreview"_qs,    u"windows"_qs,   u"main"_qs};
}

QCoro::Task<NavigationResult> WibbeltNavigationProvider::navigate(QString route, QMap<QString, QString> parameters)
{
    const auto& registered = registry().bridge().navigations();
    // Registered routes come first, so a feature can take over any name handled below, "panel"
    // included.
    if (const auto feature = registered.find(route); feature != registered.end())
        co_return feature->second(parameters);
    // The one built-in route that has to wait for something, which is why it cannot go through the
    // synchronous navigateNow().
    if (route == QStringLiteral("panel")) {
        QCoro::Task<NavigationResult> panel = openPanel();
        co_return co_await panel;
    }
    co_return navigateNow(route, parameters);
}

NavigationResult WibbeltNavigationProvider::navigateNow(const QString& route, const Parameters& parameters)
{
    if (route == QStringLiteral("list"))
        return openTable(parameters);
    if (route == QStringLiteral("cockpit")) {
        const std::optional<QString> name = ActionParameters::text(parameters, u"project"_qs);
        // The project page opens only when the name resolves to an id. A missing or unknown name
        // is no failure: the table opens instead, and its own message is dropped in favour of the
        // one below.
        if (const auto id = name ? AutomationBridge::projectId(*name) : std::nullopt) {
            MainWindow::showProject(*id, ProjectTab::Overview);
            return done(u"opened cockpit: "_qs + *name);
        }
        openTable({});
        return done(u"opened project list (cockpit grid removed)"_qs);
    }
    if (route == QStringLiteral("settings"))
        return openSettings(parameters);
    if (route == QStringLiteral("main"))
        return openMain(parameters);
    if (route == QStringLiteral("steuerung"))
        return openSteering(parameters);
    // Opens nothing; the description of the windows is the answer itself.
    if (route == QStringLiteral("windows"))
        return done(WindowList::describe());
    if (route == QStringLiteral("panelPreview"))
        return openPanelPreview();
    return {false, u"unknown route: "_qs + route};
}

NavigationResult WibbeltNavigationProvider::openTable(const Parameters& parameters)
{
    // The whole request is replaced, so a steering filter or verdict from an earlier call does not
    // linger. It is stored before the window is shown, so the wanted filter is already set by
    // then.
    m_store.set(&StoreState::mainTable,
                MainTableRequest{SteeringFilter::None, QString(),
                                 sourceOf(ActionParameters::text(parameters, u"source"_qs)), std::nullopt});
    MainWindow::show(MainList::Alle, MainRoute::of(RouteKind::Table));
    return done(u"opened project list"_qs);
}

NavigationResult WibbeltNavigationProvider::openSteering(const Parameters& parameters)
{
    const std::optional<QString> filterText = ActionParameters::text(parameters, u"filter"_qs);
    // A missing or unknown filter becomes Klar. The answer names the filter actually used, so the
    // caller can notice the fallback.
    const SteeringFilter filter =
        (filterText ? enumFromString<SteeringFilter>(*filterText) : std::nullopt).value_or(SteeringFilter::Klar);
    const std::optional<QString> verdictText = ActionParameters::text(parameters, u"verdict"_qs);
    // An unknown verdict is treated like none at all.
    const auto verdict = verdictText ? enumFromString<PortfolioDecision::Verdict>(*verdictText) : std::nullopt;
    m_store.set(&StoreState::mainTable, MainTableRequest{filter, QString(), SourceFilter::Local, verdict});
    MainWindow::show(MainList::Alle, MainRoute::of(RouteKind::Table));
    return done(u"opened project list: "_qs + enumToString(filter));
}

NavigationResult WibbeltNavigationProvider::openSettings(const Parameters& parameters)
{
    const std::optional<QString> asked = ActionParameters::text(parameters, u"section"_qs);
    const std::vector<SettingsSection> sections = MainWindow::registry().settingsPanes().sections();
    // An empty text finds no section but is not refused below; it counts as if none had been asked
    // for.
    const std::optional<SettingsSection> section = sectionOf(sections, asked);
    // A misspelt section is the caller's mistake, not a wish for the first one.
    if (asked && !asked->isEmpty() && !section)
        return {false, u"unknown settings section “"_qs + *asked + u"”; valid sections: "_qs + sectionNames(sections)};
    // Without one, the first of the list (General).
    const std::optional<SettingsSection> shown = section || sections.empty() ? section : sections.front();
    // With no section registered there is nothing to choose, and the settings list is shown
    // without a route.
    MainWindow::show(MainList::Einstellungen,
                     shown ? std::optional(MainRoute::of(RouteKind::Settings, shown->raw)) : std::nullopt);
    // Only a section the caller asked for is named; the default one is not.
    return done(section ? u"opened settings: "_qs + section->raw : u"opened settings"_qs);
}

NavigationResult WibbeltNavigationProvider::openMain(const Parameters& parameters)
{
    if (const auto search = ActionParameters::text(parameters, u"search"_qs))
        m_store.set(&StoreState::mainSearch, *search);
    // The features' steps run after the search text is stored and before the window is shown, and
    // each gets the full parameters.
    for (const BridgeRegistry::MainRouteStep& step : registry().bridge().mainRouteSteps())
        step(parameters);
    std::optional<QString> selection = ActionParameters::text(parameters, u"select"_qs);
    if (const auto name = ActionParameters::text(parameters, u"project"_qs)) {
        // A project that resolves overrides "select"; one that does not leaves "select" in force.
        if (const auto id = AutomationBridge::projectId(*name))
            selection = MainRoute::ofProject(*id);
    }
    const std::optional<QString> listText = ActionParameters::text(parameters, u"list"_qs);
    const std::optional<MainList> list = listText ? mainLists::fromRawValue(*listText) : std::nullopt;
    // The selection is passed on only together with a recognised list.
    MainWindow::show(list, list ? selection : std::nullopt);
    if (const auto tabText = ActionParameters::text(parameters, u"tab"_qs)) {
        // A text that names no tab leaves the stored tab as it was, and the answer is still a
        // success.
        if (const auto tab = ProjectTabName::match(*tabText))
            m_store.set(&StoreState::mainTab, *tab);
    }
    return done(u"opened main window"_qs);
}

// A click on the tray icon, then a look for a new window at least 300 wide.
QCoro::Task<NavigationResult> WibbeltNavigationProvider::openPanel()
{
    const AutomationBridge::AppHooks& hooks = AutomationBridge::hooks();
    if (!hooks.showPanel)
        co_return NavigationResult{false,
                                   u"no status item button found (windows: "_qs + WindowList::classNames() + u")"_qs};
    // Windows that are already visible are remembered, so that a wide one among them is not taken
    // for the panel.
    QSet<QWidget*> before;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            before.insert(window);
    }
    hooks.showPanel();
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(std::chrono::milliseconds(400));
    // Suspends for 400 ms without blocking the GUI thread, so the event loop can go on and bring
    // up the panel.
    co_await wait;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Visible, new and wide enough must all hold: a new window 300 wide counts, one 299 wide,
        // perhaps a tooltip, does not. The remembered pointers are only compared, not
        // dereferenced, since such a window may have been destroyed during the wait.
        if (window->isVisible() && !before.contains(window) && window->width() >= 300)
            co_return NavigationResult{true, u"opened menu bar panel"_qs};
    }
    co_return NavigationResult{false, u"status item clicked, but no panel window appeared — use panelPreview"_qs};
}

NavigationResult WibbeltNavigationProvider::openPanelPreview()
{
    // Keeps to one preview at a time. The old one disappears now, but is deleted only when control
    // is back in the event loop.
    if (QWidget* old = AutomationBridge::previewWindow()) {
        old->close();
        old->deleteLater();
    }
    const AutomationBridge::AppHooks& hooks = AutomationBridge::hooks();
    // A hook that is not set and one that returns null end in the same answer. The earlier preview
    // has been closed by then either way.
    QWidget* panel = hooks.makePanel ? hooks.makePanel() : nullptr;
    if (!panel)
        return {false, u"no menu bar panel in this application"_qs};
    auto* backdrop = new PanelBackdrop;
    auto* layout = new QVBoxLayout(backdrop);
    layout->setContentsMargins(0, 0, 0, 0);
    // Drops the window flags the panel came with, so that it is embedded as an ordinary child and
    // not as a window of its own.
    panel->setWindowFlags(Qt::Widget);
    // The layout belongs to the backdrop, so this makes the panel the backdrop's child, deleted
    // together with it.
    layout->addWidget(panel);
    const QSize size = panel->sizeHint();
    backdrop->setWindowTitle(u"Tavrin — Menu Preview"_qs);
    // Without margins the backdrop needs exactly the panel's preferred size: a hint of 360 by 500
    // gives a window of that size and the answer "opened panel preview 360x500".
    backdrop->resize(size);
    backdrop->show();
    backdrop->raise();
    backdrop->activateWindow();
    // The backdrop has no parent; recording it here lets the next call find it, close it and
    // delete it.
    AutomationBridge::setPreviewWindow(backdrop);
    return done(u"opened panel preview "_qs + QString::number(size.width()) + u'x' + QString::number(size.height()));
}

} // namespace tavrin
