#include "Tavrin/MainWindow/Views/MainWindow.h"

#include "Tavrin/MainWindow/MainWindowLog.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/Views/PageRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

#include <QApplication>
#include <QPointer>

namespace tavrin::MainWindow {
namespace {

struct Held {
    WibbeltStore* store = nullptr;
    const PageRegistry* registry = nullptr;
    ShellTexts texts;
    std::function<void()> onShow;
    QPointer<MainWindowView> window;
};

Held& held()
{
    static Held state;
    return state;
}

void setStore(WibbeltStore& store)
{
    held().store = &store;
    held().texts = storeTexts(store, [] { return dates::now(); });
}

WibbeltStore& store()
{
    if (!held().store)
        setStore(WibbeltStore::shared());
    return *held().store;
}

const PageRegistry& registry()
{
    if (!held().registry)
        held().registry = &PageRegistry::shared();
    return *held().registry;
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
    WibbeltStore& store = MainWindow::store();
    if (list) {
        const WibbeltStore::Batch batch(store);
        store.set(&StoreState::mainList, *list);
        store.setMainSelection(std::move(select));
    }
    if (held().onShow)
        held().onShow();
    Held& state = held();
    if (state.window && state.window->isVisible()) {
        raise(*state.window);
        return;
    }
    // A window the user closed is not brought back: a new one takes its place, at the saved frame.
    if (state.window)
        state.window->deleteLater();
    state.texts.prepare();
    state.window = new MainWindowView(store, registry(), state.texts);
    state.window->setAttribute(Qt::WA_DeleteOnClose, false);
    qCInfo(lcMainWindow).noquote() << QStringLiteral("Main window built");
    raise(*state.window);
}

void showProject(const QUuid& project, ProjectTab tab)
{
    store().selectProject(project, tab);
    show();
}

void showTool(MainTool tool)
{
    store().setMainSelection(mainTools::route(tool));
    show();
}

void toggleFromShortcut()
{
    MainWindowView* shown = held().window;
    if (shown && shown->isVisible() && shown->isActiveWindow()) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                top->hide();
        return;
    }
    show();
}

void showGoals(std::optional<QUuid> preselect)
{
    show(MainList::Ziele, QStringLiteral("calendar"));
    // The goal sheet for `preselect` opens here once the goals feature provides it.
    if (preselect)
        qCInfo(lcMainWindow).noquote() << QStringLiteral("Goals shown for project ")
                + preselect->toString(QUuid::WithoutBraces);
}

MainWindowView* window()
{
    return held().window;
}

void use(WibbeltStore& store, const PageRegistry& registry)
{
    release();
    setStore(store);
    held().registry = &registry;
}

void setTexts(ShellTexts texts)
{
    held().texts = std::move(texts);
}

void setOnShow(std::function<void()> refresh)
{
    held().onShow = std::move(refresh);
}

void release()
{
    delete held().window;
}

} // namespace tavrin::MainWindow
