#include "Tavrin/MainWindow/Views/HeaderActions.h"

#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace tavrin::headerActions {
namespace {

// Sets the table's initial filters, then shows the table full width.
HeaderAction openTable(WibbeltStore& store, QString label, SteeringFilter steering, QString search)
{
    return {std::move(label), [&store, steering, search] {
                MainTableSpec request;
                request.steering = steering;
                request.search = search;
                request.source = SourceFilter::Local;
                request.verdict = std::nullopt;
                store.set(&StoreState::mainTable, request);
                store.setMainSelection(QStringLiteral("table"));
            }};
}

HeaderAction select(WibbeltStore& store, QString label, QString route)
{
    return {std::move(label), [&store, route] { store.setMainSelection(route); }};
}

// "Check Again" of the running work: one refresh in a task of its own; the click returns at once.
HeaderAction refreshRunning(DoormanStore& doorman)
{
    return {QStringLiteral("Check Again"), [&doorman] { doorman.refreshRunning(); }};
}

std::vector<HeaderAction> doormanActions(WibbeltStore& store, MainList list)
{
    DoormanStore* doorman = store.findSlice<DoormanStore>();
    if (!doorman)
        return {};
    switch (list) {
    case MainList::Laeuft: {
        // Stopping the dormant ones asks first; that confirmation belongs to the still-running
        // page, so until it is there only the refresh is offered, and only while nothing rests.
        const auto [servers, containers] = doorman->restingRunning();
        if (!servers.empty() || !containers.empty())
            return {};
        return {refreshRunning(*doorman)};
    }
    case MainList::Sessions:
        return {{QStringLiteral("Check Again"), [doorman] { doorman->refreshSessions(); }}};
    case MainList::Feierabend:
        if (doorman->state().eveningChecking)
            return {};
        return {{QStringLiteral("Check Again"), [doorman] { runningThenEvening(doorman); }}};
    default:
        return {};
    }
}

} // namespace

QCoro::Task<> runningThenEvening(DoormanStore* doorman)
{
    QPointer<DoormanStore> guard(doorman);
    QCoro::Task<> running = doorman->refreshRunning();
    co_await running;
    if (!guard)
        co_return;
    QCoro::Task<> evening = doorman->checkEvening();
    co_await evening;
}

std::vector<HeaderAction> of(WibbeltStore& store, MainList list)
{
    const StoreState& state = store.state();
    switch (list) {
    case MainList::Ziele:
    case MainList::Todos:
        return {select(store, QStringLiteral("Calendar…"), QStringLiteral("calendar"))};
    case MainList::Arbeit:
        // The work list looks back a week or a month.
        return {{QString::number(state.arbeitDays) + QStringLiteral(" Days"), [&store] {
                     store.set(&StoreState::arbeitDays, store.state().arbeitDays == 7 ? qint64(30) : qint64(7));
                 }}};
    case MainList::Weiter:
        return {openTable(store, QStringLiteral("Table"), SteeringFilter::Aktiv, {})};
    case MainList::Park:
        return {openTable(store, QStringLiteral("Table"), SteeringFilter::Entschieden, QStringLiteral("Park"))};
    case MainList::Stopp: {
        // Stopped projects ready to be archived turn the table action into the archive slice.
        const SteeringStore* steering = store.findSlice<SteeringStore>();
        const qsizetype ready = steering ? qsizetype(steering->readyToArchive().size()) : 0;
        if (ready > 0)
            return {openTable(store, QStringLiteral("Archive ") + QString::number(ready) + QStringLiteral("…"),
                              SteeringFilter::Archivieren, {})};
        return {openTable(store, QStringLiteral("Table"), SteeringFilter::Entschieden, QStringLiteral("Stop"))};
    }
    case MainList::Alle:
        return {openTable(store, QStringLiteral("Table"), SteeringFilter::None, state.mainSearch)};
    case MainList::Mail:
        if (!state.config.mail.enabled || state.config.mail.accounts.empty())
            return {};
        return {select(store, QStringLiteral("Sort…"), QStringLiteral("mail:sort")),
                select(store, QStringLiteral("New Draft"), QStringLiteral("mail:new"))};
    case MainList::Ressourcen:
        return {{QStringLiteral("From Clipboard"),
                 [&store] { store.captureFromClipboard(QGuiApplication::clipboard()->text()); }}};
    case MainList::Prompts:
        return {select(store, QStringLiteral("New Prompt"), QStringLiteral("prompt:+"))};
    default:
        return doormanActions(store, list);
    }
}

} // namespace tavrin::headerActions
