/*
 * Answers a question by gathering titled sections, building a prompt from them and moving the
 * blocking work to the I/O pool. Data runs from the store's slices through small section builders
 * into one list, which becomes the prompt in reply() or, through asContext(), plain text for
 * callouts. The store may go away during a co_await, so a QPointer to it is tested after a wait
 * before the store is used again. Lambdas sent to the pool carry copies or shared ownership, not
 * the store.
 */
#include "Tavrin/Chat/ChatKnowledge.h"

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/AI/ProjectContext.h"
#include "Tavrin/Callouts/VaultSync.h"
#include "Tavrin/Callouts/ZurufRouter.h"
#include "Tavrin/Chat/BrainChat.h"
#include "Tavrin/Chat/ChatMail.h"
#include "Tavrin/Chat/ChatNotes.h"
#include "Tavrin/PortfolioDigests/PortfolioBrief.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/MailSource.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/TodoReading.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/BoundedRead.h"
#include "common/RunOnIoPool.h"

#include <QPointer>
#include <QStringDecoder>

namespace tavrin::ChatKnowledge {

namespace {

// Counted in UTF-16 units by left(), whereas contextBytes is the limit handed to combined().
constexpr qsizetype stateCharacters = 5000;
constexpr qsizetype contextBytes = 9000;

ChatSection findSection(const CalloutInbox* callouts, const QString& said)
{
    // Static, so the reference below still has a list to refer to when there is no callout inbox.
    static const std::vector<Find> none;
    const std::vector<Find>& finds = callouts ? callouts->list().finds() : none;
    const QStringList lines = BrainChat::findLines(said, finds, [callouts](const std::optional<QString>& path) {
        return callouts ? callouts->routing().projectName(path) : std::nullopt;
    });
    // The title carries both counts, so the AI can tell a selection from the whole: 3 fitting
    // lines out of 120 finds read "(3, 120 in all)".
    return {QStringLiteral("Callouts and saved links that fit the question (") + QString::number(lines.size())
                + QStringLiteral(", ") + QString::number(finds.size()) + QStringLiteral(" in all)"),
            lines.join(u'\n')};
}

ChatSection todoSection(WibbeltStore& store, const CalloutInbox* callouts)
{
    QStringList lines;
    if (const TodoReading* todos = ProjectReadModel::find<TodoReading>(store)) {
        for (const OpenTodo& todo : todos->openTodos(store.now())) {
            // Tested before a line is added, so the list ends at exactly 15 in the order
            // openTodos() gave.
            if (lines.size() == maxTodos)
                break;
            QString line = QStringLiteral("- ") + todo.text + QStringLiteral(" · ") + todo.due;
            // The project name is optional: without an inbox, or when routing knows no name for
            // the project, the line ends after the due text.
            if (const std::optional<QString> name = callouts ? callouts->routing().projectName(todo.project)
                                                             : std::nullopt)
                line += QStringLiteral(" · ") + *name;
            lines << line;
        }
    }
    return {QStringLiteral("Open to-dos"), lines.join(u'\n')};
}

} // namespace

ChatSection mailSection(const std::optional<std::vector<ChatMailHeader>>& waiting, int readDays)
{
    // No value and an empty list differ: no value means AI is off for the accounts, an empty list
    // means nothing waits.
    if (!waiting)
        return {QStringLiteral("Mail"), QStringLiteral("AI is off for every mail account, so no mail is known here.")};
    const QStringList lines = BrainChat::mailLines(*waiting);
    // The title counts every header while mailLines() stops at 15, so with 22 waiting it says 22
    // above 15 lines.
    return {QStringLiteral("Mail that waits for a reply, headers only (") + QString::number(waiting->size()) + u')',
            lines.isEmpty() ? QStringLiteral("None in the last %1 days.").arg(readDays) : lines.join(u'\n')};
}

QString noteText(const std::vector<ChatSection>& notes)
{
    QStringList entries;
    for (const ChatSection& note : notes) {
        // Keeps the first five, which are the best ones because the search returns its notes best
        // first.
        if (entries.size() == maxNotes)
            break;
        entries << QStringLiteral("Note \"") + note.title + QStringLiteral("\":\n") + note.text;
    }
    return entries.join(QStringLiteral("\n\n"));
}

// Gathers the context first, since it is the result whenever STATE.md cannot be read or decoded.
QString projectText(const QString& path)
{
    const QString context = ProjectContext::gather(path).combined(contextBytes);
    const std::optional<QByteArray> state = files::readAll(path + QStringLiteral("/STATE.md"), files::cap::projectFile);
    if (!state)
        return context;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // decode() converts lazily, so the assignment to a QString is what does the work. With auto
    // here, hasError() would be asked before anything was decoded.
    const QString text = utf8.decode(*state);
    if (utf8.hasError())
        return context;
    return QStringLiteral("STATE.md:\n") + text.left(stateCharacters) + QStringLiteral("\n\n") + context;
}

// Takes the question by value because it must outlive the suspensions. When the store goes away
// midway, the sections collected so far are returned, and the caller has to test the store itself.
QCoro::Task<std::vector<ChatSection>> gather(WibbeltStore& store, QString said, bool mail)
{
    QPointer self(&store);
    std::vector<ChatSection> sections{findSection(ProjectReadModel::find<CalloutInbox>(store), said)};
    const ChatNotes* notes = store.findSlice<ChatNotes>();
    const std::optional<QString> vault = VaultSync::vaultRoot(store.state().config);
    // An empty std::function counts as false, so a slice without a search adds no notes section.
    if (vault && notes && notes->search()) {
        // Copies the search, the vault path and the question, so the pool thread needs neither the
        // slice nor the store.
        const std::function<std::vector<ChatSection>()> search = [search = notes->search(), vault = *vault, said] {
            return search(vault, said);
        };
        const std::vector<ChatSection> found = co_await runOnIoPool(search);
        if (!self)
            co_return sections;
        // Present without hits too: the AI then knows the notes were looked through.
        sections.push_back({QStringLiteral("Notes in the Merkwarte that fit"), noteText(found)});
    }
    const ChatMail* mailbox = store.findSlice<ChatMail>();
    // Callout answers pass mail as false and stop at the first test. Otherwise the slice, its
    // reader, the mail setting and the question's wording must all agree before any header is
    // read.
    if (mail && mailbox && mailbox->waiting() && mailReading(store).on && BrainChat::asksForMail(said)) {
        // The first call returns the stored function, the second starts the reading.
        QCoro::Task<std::optional<std::vector<ChatMailHeader>>> reading = mailbox->waiting()();
        const std::optional<std::vector<ChatMailHeader>> waiting = co_await reading;
        if (!self)
            co_return sections;
        sections.push_back(mailSection(waiting, mailbox->readDays()));
    }
    // Read again: the callouts may have gone while the notes and the mail were read.
    const CalloutInbox* callouts = ProjectReadModel::find<CalloutInbox>(store);
    sections.push_back(todoSection(store, callouts));
    const std::optional<CalloutCandidate> named = callouts
        ? ZurufRouter::matchProject(said, callouts->routing().zurufCandidates(), false)
        : std::nullopt;
    // Only a question that names a project pays for reading that project's files.
    if (named) {
        const std::function<QString()> read = [path = named->path] { return projectText(path); };
        const QString text = co_await runOnIoPool(read);
        if (!self)
            co_return sections;
        sections.push_back({QStringLiteral("Project ") + named->name, text});
    }
    sections.push_back(
        {QStringLiteral("Your projects, the most promising 20"), portfolioBrief::brief(store.state().cachedFolders)});
    co_return sections;
}

// Skips sections without text, title included, so a title never stands above nothing.
QString asContext(const std::vector<ChatSection>& sections)
{
    QStringList parts;
    for (const ChatSection& section : sections)
        if (!section.text.isEmpty())
            parts << section.title + QStringLiteral(":\n") + section.text;
    return parts.join(QStringLiteral("\n\n"));
}

CalloutKnowledge forCallouts(WibbeltStore& store)
{
    QPointer self(&store);
    // Captures belong to the closure, not to the coroutine's frame, so self is read only before
    // the first co_await. A store already gone gives an empty text.
    const auto portfolio = [self](QString said) -> QCoro::Task<QString> {
        if (!self)
            co_return QString();
        // A callout's answer never draws on mail.
        QCoro::Task<std::vector<ChatSection>> gathering = gather(*self, said, false);
        const std::vector<ChatSection> sections = co_await gathering;
        co_return asContext(sections);
    };
    return {portfolio, &BrainChat::completed};
}

// The steps depend on their order: the limit is checked before any work, the provider is set up
// before it is fetched, and the sections are complete before the prompt is built.
QCoro::Task<QString> reply(WibbeltStore& store, QString said, std::vector<ChatTurn> history)
{
    if (claudeLimitTight(store))
        co_return QStringLiteral(
            "Your Claude limit is almost used up, so I am not asking the AI right now. Try again after it resets.");
    QPointer self(&store);
    QCoro::Task<> settingUp = store.setupProvider();
    co_await settingUp;
    // The shared pointer keeps the provider alive on the pool thread even if the store goes away
    // during the request.
    const std::shared_ptr<AIProvider> provider = self ? store.aiProvider() : nullptr;
    if (!provider)
        co_return QStringLiteral("No AI provider is set up on your Mac. Tavrin › Settings › AI Provider.");
    QCoro::Task<std::vector<ChatSection>> gathering = gather(store, said, true);
    const std::vector<ChatSection> sections = co_await gathering;
    if (!self)
        co_return QString();
    // The prompt and the model are worked out here, while the store is known to exist; the pool
    // thread sees only the finished values.
    const std::function<QString()> ask = [provider, prompt = BrainChat::prompt(said, history, sections),
                                          model = ScanStore::modelFor(store.state().config, false)] {
        // A default stop token can never signal a stop, so the request runs until the provider
        // returns or throws.
        return provider->complete(prompt, model, std::stop_token());
    };
    QString answer;
    try {
        answer = co_await runOnIoPool(ask);
    } catch (const std::exception& error) {
        // Turns a thrown error into a reply the phone can show, with the provider's own words at
        // the end.
        co_return QStringLiteral("The AI on your Mac did not answer: ") + QString::fromUtf8(error.what());
    }
    answer = answer.trimmed();
    if (answer.isEmpty())
        co_return QStringLiteral("The AI gave no answer. Please try again.");
    // The finds are read after the answer, so they are current. If the store has gone meanwhile,
    // the answer is still returned, completed from an empty list.
    const CalloutInbox* callouts = self ? ProjectReadModel::find<CalloutInbox>(store) : nullptr;
    co_return BrainChat::completed(answer, said, callouts ? callouts->list().finds() : std::vector<Find>{});
}

} // namespace tavrin::ChatKnowledge
