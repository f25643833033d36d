/*
 * Drives the one main window from free functions that share a single static state: the registry,
 * the show hook and the held window. The entry points write navigation into the registry's store
 * and then go through show(), which reuses a visible window or builds a new one. use() should come
 * before the first of them, as until then they work on an empty registry.
 */
#include "Tavrin/MainWindow/Views/MainWindow.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/MainWindowLog.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/Views/ShellTexts.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

namespace tavrin::MainWindow {
namespace {

struct Held {
    // Not owned: a registry given to use() must outlive its use here.
    const MainRegistry* registry = nullptr;
    std::function<void()> onShow;
    // Becomes null by itself if the window is destroyed elsewhere.
    QPointer<MainWindowView> window;
};

Held& held()
{
    static Held state;
    return state;
}

} // namespace

const MainRegistry& registry()
{
    if (!held().registry) {
        static const MainRegistry empty(WibbeltStore::shared()); // lives as long as the process
        held().registry = &empty;
    }
    return *held().registry;
}

namespace {

WibbeltStore& store()
{
    return registry().store();
}

void raise(MainWindowView& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

void show(std::optional<MainList> list, std::optional<QString> select)
{
    // Qualified because the local variable hides the function of the same name.
    WibbeltStore& store = MainWindow::store();
    if (list) {
        // The batch ends with this block, before the hook runs and the window is shown. Without a
        // list, `select` is ignored.
        const WibbeltStore::Batch batch(store);
        store.set(&StoreState::mainList, *list);
        store.setMainSelection(std::move(select));
    }
    if (held().onShow)
        held().onShow();
    Held& state = held();
    // A window hidden by toggleFromShortcut is not visible either, so the next show builds a new
    // one.
    if (state.window && state.window->isVisible()) {
        state.window->texts().rereadAll();
        raise(*state.window);
        return;
    }
    // A window the user closed is not brought back: a new one takes its place, at the saved frame.
    if (state.window)
        state.window->deleteLater();
    state.window = new MainWindowView(registry());
    // Closing then only hides the window; the object stays held until show() replaces it or
    // release() deletes it.
    state.window->setAttribute(Qt::WA_DeleteOnClose, false);
    qCInfo(lcMainWindow).noquote() << QStringLiteral("Main window built");
    raise(*state.window);
}

void showProject(const QUuid& project, ProjectTab tab)
{
    store().selectOnTab(MainRoute::ofProject(project), tab);
    show();
}

void showTool(MainTool tool)
{
    store().setMainSelection(mainTools::route(tool));
    show();
}

void showWebPage(const QUrl& address, const QString& title)
{
    if (const auto& showing = registry().ports().webPage().show)
        showing(address, title);
    show();
}

void toggleFromShortcut()
{
    MainWindowView* shown = held().window;
    // The main window alone: the tray icon is a window of the application too, and hiding it
    // would take the icon out of the tray.
    if (shown && shown->isVisible() && shown->isActiveWindow()) {
        // Reached only for the active window; one that is visible behind others is raised by
        // show() instead.
        shown->hide();
        return;
    }
    show();
}

void showGoals(std::optional<QUuid> preselect)
{
    show(MainList::Ziele, MainRoute::of(RouteKind::Calendar));
    // Asked after show(), so the window already stands when the request goes out.
    if (preselect && !registry().ports().askNewGoalForProject(*preselect))
        qCInfo(lcMainWindow).noquote() << QStringLiteral("No goal sheet for project ")
                + preselect->toString(QUuid::WithoutBraces);
}

MainWindowView* window()
{
    return held().window;
}

void use(const MainRegistry& registry)
{
    // The held window was built on the old registry, so it goes before the new one is set.
    release();
    held().registry = &registry;
}

void setOnShow(std::function<void()> refresh)
{
    held().onShow = std::move(refresh);
}

void release()
{
    // Deletes at once, unlike the deferred delete in show(), so it must not be called from the
    // window's own code. With no window it does nothing.
    delete held().window;
}

} // namespace tavrin::MainWindow
