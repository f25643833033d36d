#include "Tavrin/MainWindow/Views/HeaderActions.h"

#include "Tavrin/Store/WibbeltStore.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavrin::headerActions {
namespace {

// Sets the table's initial filters, then shows the table full width.
HeaderAction openTable(WibbeltStore& store, QString label, SteeringFilter steering, QString search)
{
    return {std::move(label), [&store, steering, search] {
                MainTableSpec spec;
                spec.steering = steering;
                spec.search = search;
                spec.source = SourceFilter::Local;
                spec.verdict = std::nullopt;
                store.set(&StoreState::mainTable, spec);
                store.setMainSelection(QStringLiteral("table"));
            }};
}

HeaderAction select(WibbeltStore& store, QString label, QString route)
{
    return {std::move(label), [&store, route] { store.setMainSelection(route); }};
}

} // namespace

std::vector<HeaderAction> of(WibbeltStore& store, MainList list)
{
    const StoreState& state = store.state();
    switch (list) {
    case MainList::Ziele:
    case MainList::Todos:
        return {select(store, QStringLiteral("Calendar…"), QStringLiteral("calendar"))};
    case MainList::Weiter:
        return {openTable(store, QStringLiteral("Table"), SteeringFilter::Aktiv, {})};
    case MainList::Park:
        return {openTable(store, QStringLiteral("Table"), SteeringFilter::Entschieden, QStringLiteral("Park"))};
    case MainList::Stopp:
        return {openTable(store, QStringLiteral("Table"), SteeringFilter::Entschieden, QStringLiteral("Stop"))};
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
        return {};
    }
}

} // namespace tavrin::headerActions
