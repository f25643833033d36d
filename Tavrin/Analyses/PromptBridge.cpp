#include "Tavrin/Analyses/PromptBridge.h"

#include "Tavrin/Analyses/PromptLibraryStore.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

#include <algorithm>

namespace tavrin::PromptBridge {

namespace {

using Parameters = BridgeAction::Parameters;

// Saves a prompt by name, replacing the one of that name when the library has it.
QCoro::Task<ActionResult> promptSave(WibbeltStore* store, Parameters parameters)
{
    const std::optional<QString> name = ActionParameters::text(parameters, QStringLiteral("name"));
    const std::optional<QString> text = ActionParameters::text(parameters, QStringLiteral("text"));
    QPointer<PromptLibraryStore> library(store->findSlice<PromptLibraryStore>());
    if (!name || !text || !library)
        co_return ActionResult::failed(QStringLiteral("name or text missing"));
    co_await library->reloadPrompts();
    if (!library)
        co_return ActionResult::failed(QStringLiteral("the prompt library has gone"));
    const QList<PromptLibrary::Prompt>& prompts = library->prompts();
    const bool known = std::any_of(prompts.begin(), prompts.end(),
                                   [&](const PromptLibrary::Prompt& prompt) { return prompt.name == *name; });
    const PromptLibrary::Prompt prompt{*name, parameters.value(QStringLiteral("description")), *text};
    const std::optional<QString> error = co_await library->savePrompt(prompt,
                                                                      known ? std::optional(*name) : std::nullopt);
    co_return error ? ActionResult::failed(*error) : ActionResult::ok(QStringLiteral("saved"));
}

// A prompt counts as linked when its command link points at its SKILL.md and its skill link at
// its folder.
qint64 linkedPrompts(const PromptLibraryStore& prompts)
{
    const PromptLibrary& library = prompts.promptLibrary();
    qint64 linked = 0;
    for (const PromptLibrary::Prompt& prompt : prompts.prompts()) {
        const QString root = library.root + u'/' + prompt.name;
        if (PromptLibrary::linkState(library.claudeLink(prompt.name), root + QStringLiteral("/SKILL.md"))
                == PromptLibrary::LinkState::linked
            && PromptLibrary::linkState(library.home + QStringLiteral("/.agents/skills/") + prompt.name, root)
                == PromptLibrary::LinkState::linked)
            ++linked;
    }
    return linked;
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    WibbeltStore* reached = &store;
    // A prompt is the user's own text, written into the library and the agents' folders.
    return {{QStringLiteral("promptSave"),
             {ActionClass::changesData, [reached](Parameters parameters) { return promptSave(reached, parameters); }}}};
}

void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime&)
{
    const auto* prompts = store.findSlice<PromptLibraryStore>();
    if (!prompts)
        return;
    QStringList names;
    for (const PromptLibrary::Prompt& prompt : prompts->prompts())
        names << prompt.name;
    snapshot[QStringLiteral("prompts.names")] = names.join(u',');
    snapshot[QStringLiteral("prompts.linked")] = SnapshotText::number(linkedPrompts(*prompts));
}

} // namespace

} // namespace tavrin::PromptBridge

namespace tavrin {

const BridgeFeature promptBridge{&PromptBridge::all, &PromptBridge::writeKeys};

} // namespace tavrin
