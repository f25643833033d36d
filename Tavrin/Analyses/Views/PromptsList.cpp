/*
 * Turns the store's prompts and commands into rows, rebuilt whole on every listing change. Each
 * row carries a route, which is what the store keeps as the main selection. The selection is
 * filled in after a rebuild and after navigation, whenever it is empty.
 */
#include "Tavrin/Analyses/Views/PromptsList.h"

#include "Tavrin/Analyses/PromptLibraryStore.h"
#include "Tavrin/Analyses/PromptTexts.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Store/Views/MainSelection.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

PromptsList::PromptsList(WibbeltStore& store, QWidget* parent)
    : RowListView(parent), m_store(store), m_prompts(store.slice<PromptLibraryStore>())
{
    connect(&m_prompts, &PromptLibraryStore::listingChanged, this, &PromptsList::refresh);
    // Other changes are ignored. Once a selection is set, the test in selectFirstWhenNothingIs()
    // fails, so a navigation change caused by it goes no further.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Navigation))
            selectFirstWhenNothingIs();
    });
    refresh();
    mainSelection::follow(*this, store);
    markRowsShowOnly(); // a row shows its prompt
}

void PromptsList::showEvent(QShowEvent* event)
{
    m_prompts.reloadPrompts(); // files changed elsewhere show each time the list is shown
    RowListView::showEvent(event);
}

void PromptsList::refresh()
{
    std::vector<ListRow> lines;
    const auto& prompts = m_prompts.prompts();
    // The hint stands in for the prompts only: with no prompts and two commands the list has four
    // rows, the hint, the section title and the two commands.
    if (prompts.isEmpty())
        lines.push_back(ListRow::emptyLine(
            QStringLiteral("No prompts yet. “New Prompt” at the top right creates one — then you type it as /name in "
                           "Claude Code and as $name in Codex."),
            {}));
    for (const auto& prompt : prompts) {
        const QString route = PromptLibraryStore::routeOf(prompt.name);
        lines.push_back(ListRow::item(route, promptTexts::rowTitle(prompt.name), promptTexts::rowSubtitle(prompt),
                                      std::nullopt, route));
    }
    if (!m_prompts.claudeCommands().isEmpty())
        lines.push_back(ListRow::section(QStringLiteral("commands"), QStringLiteral("Already in Claude Code")));
    for (const auto& command : m_prompts.claudeCommands()) {
        const QString route = MainRoute::of(RouteKind::Command, command.name);
        lines.push_back(
            ListRow::item(route, u'/' + command.name, promptTexts::commandSubtitle(command), std::nullopt, route));
    }
    rows().setRows(std::move(lines));
    // Runs after setRows(), so the row to be selected is already in the list.
    selectFirstWhenNothingIs();
}

// Only a prompt is chosen, never a command: without prompts the selection stays empty.
void PromptsList::selectFirstWhenNothingIs()
{
    if (!m_store.state().mainSelection && !m_prompts.prompts().isEmpty())
        m_store.setMainSelection(PromptLibraryStore::routeOf(m_prompts.prompts().first().name));
}

} // namespace tavrin
