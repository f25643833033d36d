/*
 * Each request is wrapped as a closure over the library and handed to change(), which queues it on
 * the serial lane and awaits the outcome. The job works on its own copy of the library and never
 * reads the store; a success brings back a listing that apply() merges into the shared state. The
 * coroutines that use members after an await first check a QPointer, because the store may be
 * destroyed while a job runs. Tickets, taken in call order, keep a late listing from replacing a
 * newer one.
 */
#include "Tavrin/Analyses/PromptLibraryStore.h"

#include "Tavrin/Analyses/PromptLibraryError.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/AtomicFile.h"

#include <QFileInfo>
#include <QPointer>

namespace tavrin {

// What one reload found, numbered in the order the changes ran.
struct PromptLibraryStore::Listing {
    QList<PromptLibrary::Prompt> prompts;
    QList<PromptLibrary::Command> commands;
    QHash<QString, PromptLinks> links;
    // The ticket of the change that produced this listing. Tickets start at 1, so the first
    // listing beats the initial applied sequence of 0.
    quint64 sequence = 0;
};

// Named, not anonymous: a coroutine frame holds it.
struct PromptChangeOutcome {
    // Exactly one of the two members is set: a failed change has a text and no listing, a
    // successful one a listing and no text.
    std::optional<QString> error;
    std::optional<PromptLibraryStore::Listing> listing; // only after a successful change
};

namespace {

// Runs inside the change's job, so the disk reads for the prompts, commands and link states stay
// with the write they follow.
PromptLibraryStore::Listing list(const PromptLibrary& library, quint64 sequence)
{
    PromptLibraryStore::Listing listing;
    listing.prompts = library.load();
    listing.commands = library.foreignCommands();
    for (const auto& prompt : std::as_const(listing.prompts))
        listing.links.insert(prompt.name, {library.claudeLinkState(prompt.name), library.codexLinkState(prompt.name)});
    listing.sequence = sequence;
    return listing;
}

// A command's file must be the file of that name in the agent's own commands folder: a
// command handed in with any other path is not written.
void writeCommand(const PromptLibrary& library, const PromptLibrary::Command& command, const QString& text)
{
    // The path is rebuilt from the name instead of taken from the command: home "/home/u" and name
    // "review" give "/home/u/.claude/commands/review.md".
    const QString expected = library.home + QStringLiteral("/.claude/commands/") + command.name + QStringLiteral(".md");
    // The path comparison alone is not enough: a name like "../x" would build a matching path
    // outside the folder, hence the slash test. A symbolic link is refused even where the path
    // matches.
    if (command.name.isEmpty() || command.name.contains(u'/') || command.path != expected
        || QFileInfo(expected).isSymLink())
        throw PromptLibraryError::fileSystem(QStringLiteral("“") + command.path
                                             + QStringLiteral("” is not one of Claude Code’s own commands."));
    // The write reports failure through its result, which becomes a PromptLibraryError because
    // that is the one type change() turns into page text.
    const auto written = files::writeAtomically(command.path, text.toUtf8());
    if (!written)
        throw PromptLibraryError::fileSystem(written.error());
}

} // namespace

PromptLibraryStore::PromptLibraryStore(WibbeltStore& store, PromptLibrary library, QObject* parent)
    : QObject(parent), m_store(store)
{
    m_state.promptLibrary = std::move(library);
    // The pages list what is on disk from the first look on.
    store.startup().append(QStringLiteral("loadPromptLibrary"), [this] { return reloadPrompts(); });
}

PromptLibraryStore::~PromptLibraryStore() = default;

QCoro::Task<> PromptLibraryStore::reloadPrompts()
{
    // Even a change that does nothing goes through the lane, so the listing is taken after the
    // writes asked for earlier.
    const std::function<void(const PromptLibrary&)> nothing = [](const PromptLibrary&) {};
    co_await change(nothing);
}

QCoro::Task<std::optional<QString>> PromptLibraryStore::savePrompt(PromptLibrary::Prompt prompt,
                                                                   std::optional<QString> previous)
{
    QPointer self(this);
    const QString name = prompt.name;
    const std::function<void(const PromptLibrary&)> save = [prompt, previous](const PromptLibrary& library) {
        library.save(prompt, previous);
    };
    const auto error = co_await change(save);
    // A store that is gone cannot move the selection, but the save was still made: error is absent
    // then and the caller reads success.
    if (!self || error)
        co_return error;
    // change() has dealt with the new listing before it returns, so the selection moves only after
    // the state has been refreshed.
    m_store.setMainSelection(routeOf(name));
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> PromptLibraryStore::deletePrompt(QString name)
{
    QPointer self(this);
    const std::function<void(const PromptLibrary&)> remove = [name](const PromptLibrary& library) {
        library.remove(name);
    };
    const auto error = co_await change(remove);
    if (error)
        co_return QStringLiteral("Not deleted: ") + *error;
    if (!self)
        co_return std::nullopt;
    // Reads the refreshed list, which no longer counts on the deleted prompt: with a, b and c
    // listed by name, deleting a selects b.
    m_store.setMainSelection(m_state.prompts.isEmpty() ? std::nullopt
                                                       : std::optional<QString>(routeOf(m_state.prompts.first().name)));
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> PromptLibraryStore::saveCommand(PromptLibrary::Command command, QString text)
{
    // The path check runs in the job together with the write, since looking for a symbolic link
    // touches the disk.
    const std::function<void(const PromptLibrary&)> write = [command, text](const PromptLibrary& library) {
        writeCommand(library, command, text);
    };
    const auto error = co_await change(write);
    if (error)
        co_return QStringLiteral("Not saved: ") + *error;
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> PromptLibraryStore::change(std::function<void(const PromptLibrary&)> change)
{
    QPointer self(this);
    // Taken before the first await, so ticket order is call order, the same order in which the
    // lane runs the jobs.
    const quint64 ticket = m_nextTicket++;
    // Captures a copy of the library and not the store, so the job stays valid when the store is
    // destroyed before it runs.
    const std::function<PromptChangeOutcome()> job = [ticket, library = m_state.promptLibrary,
                                                      change = std::move(change)] {
        // Only PromptLibraryError becomes a text for the page. A change that can fail in another
        // way has to convert its failure first, as writeCommand() does.
        try {
            change(library);
        } catch (const PromptLibraryError& error) {
            return PromptChangeOutcome{QString::fromUtf8(error.what()), std::nullopt};
        }
        // Listing in the same job leaves no room for another change of this lane between the write
        // and the listing.
        return PromptChangeOutcome{std::nullopt, list(library, ticket)};
    };
    PromptChangeOutcome outcome = co_await m_changes.run(job);
    // The outcome lives in the coroutine's frame, so its error can still be returned when the
    // store is gone; only apply() needs the store.
    if (self && outcome.listing)
        apply(std::move(*outcome.listing));
    co_return outcome.error;
}

void PromptLibraryStore::apply(Listing listing)
{
    // Jobs run in order, but their coroutines may resume in another: once ticket 5 is applied, the
    // listing of ticket 4 is dropped.
    if (listing.sequence <= m_appliedSequence)
        return; // a later change has listed already
    // Recorded before the comparison below, so that a listing that changes nothing still outranks
    // older ones.
    m_appliedSequence = listing.sequence;
    // Equal listings emit no signal, which spares the pages a refresh after a reload that found
    // nothing new.
    if (listing.prompts == m_state.prompts && listing.commands == m_state.claudeCommands
        && listing.links == m_state.links)
        return;
    m_state.prompts = std::move(listing.prompts);
    m_state.claudeCommands = std::move(listing.commands);
    m_state.links = std::move(listing.links);
    Q_EMIT listingChanged();
}

} // namespace tavrin
