#pragma once

// The store's side of the prompt library: it keeps the listings the prompt pages show and
// changes the library for them. Every change runs on the I/O pool, one at a time in the order
// asked, and ends with a fresh listing; a failed change leaves the listings as they were and
// hands back the text the page shows. A successful save or delete moves the main window's
// selection to the prompt's page. The library is listed once at start-up.

#include "Tavrin/Analyses/PromptLibraryState.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "common/SerialLane.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace tavrin {

class WibbeltStore;

class PromptLibraryStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PromptLibraryStore)

public:
    // `library` is PromptLibrary::standard() in the application.
    explicit PromptLibraryStore(WibbeltStore& store, PromptLibrary library, QObject* parent = nullptr);
    ~PromptLibraryStore() override;

    const PromptLibraryState& state() const { return m_state; }
    const PromptLibrary& promptLibrary() const { return m_state.promptLibrary; }
    const QList<PromptLibrary::Prompt>& prompts() const { return m_state.prompts; }
    const QList<PromptLibrary::Command>& claudeCommands() const { return m_state.claudeCommands; }
    PromptLinks linksOf(const QString& name) const { return m_state.links.value(name); }

    // Lists the library and the agent's own commands again.
    QCoro::Task<> reloadPrompts();
    // Absent on success, else the text to show. A save selects "prompt:" + the saved name;
    // `previous` is the name before the edit, absent for a new prompt.
    QCoro::Task<std::optional<QString>> savePrompt(PromptLibrary::Prompt prompt, std::optional<QString> previous);
    // Selects the first remaining prompt, or nothing when none is left.
    QCoro::Task<std::optional<QString>> deletePrompt(QString name);
    // Replaces the command file's text; the selection stays.
    QCoro::Task<std::optional<QString>> saveCommand(PromptLibrary::Command command, QString text);

    static QString routeOf(const QString& promptName) { return MainRoute::of(RouteKind::Prompt, promptName); }

    // What one change's job hands back (defined where the jobs are).
    struct Listing;

Q_SIGNALS:
    // The listings (prompts, the agent's commands, the prompts' links) changed.
    void listingChanged();

private:
    // Runs `change` on the I/O pool after every earlier change, then lists the library; the
    // error text of a failed change, absent on success.
    QCoro::Task<std::optional<QString>> change(std::function<void(const PromptLibrary&)> change);
    void apply(Listing listing);

    WibbeltStore& m_store;
    PromptLibraryState m_state;
    // The library's changes, in the order asked; one asked just before the quit is still made.
    SerialLane m_changes{SerialLane::AtQuit::Finish};
    quint64 m_nextTicket = 1;
    quint64 m_appliedSequence = 0;
};

} // namespace tavrin
