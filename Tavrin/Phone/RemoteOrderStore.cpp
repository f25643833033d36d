/*
 * Takes a spoken order from its words to a finished card: the words are parsed, the project is
 * found, the phone asks, and a yes carries the order out. The coroutines work on a copy of the
 * card and hand it back, and store then keeps it, writes the log and updates the matching find.
 * After a wait they test a QPointer before touching members, because the store may have been
 * destroyed meanwhile. Facts shown with the question are read again at the yes, since they may
 * have changed by then.
 */
#include "Tavrin/Phone/RemoteOrderStore.h"

#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/Doorman/RunningRequests.h"
#include "Tavrin/Lifecycle/OriginCheck.h"
#include "Tavrin/Phone/MacRegistry.h"
#include "Tavrin/Phone/PhoneLog.h"
#include "Tavrin/Phone/ReadOnlyAnswers.h"
#include "Tavrin/Phone/RemoteOrderFiles.h"
#include "Tavrin/Phone/RemoteOrderTexts.h"
#include "Tavrin/Phone/RemoteOrders.h"
#include "Tavrin/ReadModel/AgentsAtWork.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/RepoOwnership.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/ReadModel/RunningSnapshot.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Rovivo/RemoteCard.h"
#include "Tavrin/Steering/SteeringDecisions.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/ProcessRunner.h"
#include "common/RunOnIoPool.h"
#include "common/Uuid.h"

#include <QPointer>
#include <QSysInfo>

#include <exception>

namespace tavrin {

namespace {

using State = RemoteOrderCard::State;
using Verdict = PortfolioDecision::Verdict;

// One hour, counted from doneAt. It limits the list of undoable cards; answerRemoteCard does not
// test it when an undo arrives.
constexpr qint64 undoListSeconds = 3600;

// These verbs write a decision into the project. Other verbs that need a yes go through carryOut
// and leave the decision alone.
bool steers(RemoteOrderVerb verb)
{
    return verb == RemoteOrderVerb::weiter || verb == RemoteOrderVerb::park || verb == RemoteOrderVerb::stopp;
}

// Verbs that do not steer fall through to Weiter, so callers test steers() first.
Verdict verdictOf(RemoteOrderVerb verb)
{
    if (verb == RemoteOrderVerb::park)
        return Verdict::Park;
    return verb == RemoteOrderVerb::stopp ? Verdict::Stopp : Verdict::Weiter;
}

// An undo can lead back to a project that had no decision, which then reads “is without a verdict
// again”.
QString verdictWord(const std::optional<PortfolioDecision>& decision)
{
    return decision ? RemoteOrderTexts::verdictWord(decision->verdict) : QStringLiteral("without a verdict");
}

// "continues", "is parked", "is stopped".
QString carriedOutWord(RemoteOrderVerb verb)
{
    if (verb == RemoteOrderVerb::park)
        return QStringLiteral("is parked");
    return verb == RemoteOrderVerb::stopp ? QStringLiteral("is stopped") : QStringLiteral("continues");
}

// Sets just the state and the text. doneAt is left to the callers, so rejected and expired cards
// carry none.
void close(RemoteOrderCard& card, State state, QString result)
{
    card.state = state;
    card.result = std::move(result);
}

// Returns a copy, which callers can hold across a wait even if the store's list is rebuilt
// meanwhile.
std::optional<ProjectScanner::DiscoveredProject> discovered(const WibbeltStore& store, const QString& path)
{
    for (const ProjectScanner::DiscoveredProject& project : store.state().discoveredProjects) {
        if (project.path == path)
            return project;
    }
    return std::nullopt;
}

// The pointer leads into the store's own rows and may dangle once they change, so look the row up
// again after a wait.
const FolderCache* cached(const WibbeltStore& store, const QString& path)
{
    for (const FolderCache& row : store.state().cachedFolders) {
        if (row.path == path)
            return &row;
    }
    return nullptr;
}

// Empty both when there is no steering reading and when the project has no row in it. Callers
// treat either case as not frozen and not a fork.
std::optional<SteeringItem> steeringRow(const WibbeltStore& store, const QString& path)
{
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
    if (!steering)
        return std::nullopt;
    for (const SteeringItem& item : steering->steeringItems()) {
        if (item.path == path)
            return item;
    }
    return std::nullopt;
}

// A project without a row, without data or without a decision gives the same empty answer.
std::optional<PortfolioDecision> currentDecision(const WibbeltStore& store, const QString& path)
{
    const FolderCache* row = cached(store, path);
    return row && row->data ? row->data->decision : std::nullopt;
}

// The spoken words become the reason, so the record shows where the verdict came from: “park Foo”
// from the watch gives “via Watch: “park Foo””. The new decision is then chained to the current
// one, together with the retired mark noted in prepare.
PortfolioDecision orderedDecision(const RemoteOrderCard& card, const std::optional<PortfolioDecision>& current,
                                  const QDateTime& now)
{
    const QString reason = QStringLiteral("via ") + RemoteCard::deviceName(card.source) + QStringLiteral(": “")
        + card.said + QStringLiteral("”");
    const PortfolioDecision made = SteeringDecisions::made(verdictOf(card.verb), std::nullopt, reason,
                                                           PortfolioDecision::Source::User, now);
    return SteeringDecisions::chained(made, current, card.beforeRetired.value_or(false));
}

// The write of a project's decision, for the I/O pool: the failure's text, or nothing.
using DecisionWrite = std::function<std::optional<QString>()>;

DecisionWrite decisionWrite(std::shared_ptr<ProjectScanner> scanner, ProjectScanner::DiscoveredProject project,
                            std::optional<PortfolioDecision> decision, bool retired)
{
    // The closure runs on another thread, so it owns what it needs and shares ownership of the
    // scanner. Exceptions become text here, which lets the caller put the reason on the card.
    return [scanner = std::move(scanner), project = std::move(project), decision = std::move(decision), retired] {
        try {
            scanner->setDecision(project, decision, retired);
            return std::optional<QString>();
        } catch (const std::exception& error) {
            return std::optional<QString>(QString::fromUtf8(error.what()));
        }
    };
}

// Two hours from the yes: a pause confirmed at 12:00 ends at 14:00.
constexpr qint64 pauseSeconds = 7200;

// This text is stored with the pause and addressed to the coding agents. prepare has set the name
// by the time a pause is carried out.
QString pauseNote(const RemoteOrderCard& card)
{
    return QStringLiteral("Note from Tavrin on Fenno’s behalf (via ") + RemoteCard::deviceName(card.source)
        + QStringLiteral("): please save the running work in ") + card.name.value_or(QString())
        + QStringLiteral(" and pause. Do not start a new big step; save the current state (commit changes as usual "
                         "in this repo — do not push unless that is your task anyway); write a “## Übergabe” block "
                         "at the top of STATE.md (or the project notes): what changed, what is half-done, the next "
                         "step, which checks ran; stop background processes you started yourself; then pause and "
                         "report in three lines where to pick up. Safety and approval rules apply unchanged.");
}

} // namespace

// Members are initialized in the order the class declares them, not in the order written here.
// m_cards reads m_logPath, so it has to be declared after it.
RemoteOrderStore::RemoteOrderStore(WibbeltStore& store, CalloutRequests& callouts, QString logPath)
    : m_store(store),
      m_callouts(callouts),
      m_logPath(logPath.isEmpty() ? RemoteOrderFiles::logPath() : std::move(logPath)),
      m_macName(ZurufCloudSync::hostName(QSysInfo::machineHostName())),
      m_pausePath(RemoteOrderFiles::pausePath()),
      m_cards(RemoteOrderFiles::load(m_logPath))
{
}

// Starting and answering -------------------------------------------------------------------

QCoro::Task<> RemoteOrderStore::startRemoteOrder(QUuid id, QString said, QString source, QDateTime capturedAt,
                                                 QDateTime now)
{
    // Words that do not parse as an order leave no card, no log entry and no signal.
    const std::optional<ParsedOrder> order = RemoteOrders::parse(said);
    if (!order)
        co_return;
    RemoteOrderCard card;
    card.id = id;
    card.verb = order->verb;
    card.said = said;
    card.source = source;
    // The time of arrival, not of speaking. The time spent on the way is judged separately by the
    // age below.
    card.createdAt = now;
    card.state = State::pending;
    const qint64 age = capturedAt.secsTo(now);
    // The age is tested before the kind of order, so a late question expires too. Milliseconds
    // keep the limit exact, as secsTo drops fractions: half a second over would still look on
    // time. The message shows whole minutes, so 750 seconds read as 12 min.
    if (capturedAt.msecsTo(now) > orderAgeSeconds * 1000) {
        close(card, State::expired,
              QStringLiteral("Reached ") + m_macName + QStringLiteral(" only after ") + QString::number(age / 60)
                  + QStringLiteral(" min — nothing done. Say it again if it still stands."));
    } else if (!RemoteOrderTexts::changes(order->verb)) {
        // Answered at once, also while remote orders are switched off.
        QPointer self(this);
        QCoro::Task<QString> answering = ReadOnlyAnswers::answer(m_store, order->verb, now, m_macName);
        const QString text = co_await answering;
        if (!self)
            co_return;
        close(card, State::done, text);
        card.doneAt = now;
    } else if (!m_store.state().config.remoteOrdersEnabled) {
        close(card, State::rejected,
              QStringLiteral("Remote orders are switched off on ") + m_macName + QStringLiteral(" — nothing changed."));
    } else {
        // One match goes straight to prepare, several make the phone ask which project is meant,
        // and none closes the card as failed.
        const OrderResolution found = RemoteOrders::resolve(order->rest, remoteCandidates());
        if (found.kind == OrderResolution::Kind::one) {
            QPointer self(this);
            QCoro::Task<RemoteOrderCard> preparing = prepare(card, found.candidates.front().path);
            // prepare may return the card pending, or already closed with a reason; either way it
            // is stored below.
            card = co_await preparing;
            if (!self)
                co_return;
        } else if (found.kind == OrderResolution::Kind::choice) {
            card.state = State::choosing;
            const QStringList labels = RemoteOrders::labels(found.candidates);
            // The label is what the phone sends back and the path is what it stands for; both come
            // from the same index.
            for (std::size_t i = 0; i < found.candidates.size(); ++i)
                card.choices.push_back({labels.value(qsizetype(i)), found.candidates[i].path});
        } else {
            close(card, State::failed,
                  QStringLiteral("I don’t know “") + order->rest + QStringLiteral("” on ") + m_macName
                      + QStringLiteral(" — nothing changed."));
        }
    }
    // Orders that expired or were refused are stored as well, so the log and the report show why
    // nothing happened.
    store(card);
}

QCoro::Task<bool> RemoteOrderStore::answerRemoteCard(ZurufRequest request, QDateTime now)
{
    // The result tells whether the request was taken here, not whether something was done: an
    // unknown card or action gives false, while a repeated or late answer gives true. The search
    // runs from the end because the newest cards stand there.
    auto found = std::find_if(m_cards.rbegin(), m_cards.rend(),
                              [&](const RemoteOrderCard& card) { return card.id == request.id; });
    if (found == m_cards.rend())
        co_return false;
    if (request.action != QLatin1String("undo") && request.action != QLatin1String("answer"))
        co_return false;
    // A second answer that arrives while the first is still waiting is taken and dropped, so a
    // doubled yes does not run the order twice.
    if (m_busy.contains(request.id))
        co_return true;
    // Work on a copy: m_cards may change during the waits below, which would leave `found`
    // invalid.
    RemoteOrderCard card = *found;
    // An undo passes this test because its card is closed by nature; undoRemote decides whether it
    // is allowed.
    if (request.action == QLatin1String("answer") && !card.isOpen())
        co_return true;
    m_busy.insert(request.id);
    QPointer self(this);
    // A project named in the request takes precedence over its free text.
    const QString answer = request.project.value_or(request.text.value_or(QString()));
    if (request.action == QLatin1String("undo")) {
        QCoro::Task<RemoteOrderCard> undoing = undoRemote(card);
        // Undo is handled before the window is tested, so the ten minutes for a yes do not limit
        // it.
        card = co_await undoing;
    } else if (card.createdAt.msecsTo(now) > RemoteOrderTexts::answerWindowSeconds * 1000) {
        // Strictly greater: an answer exactly at the limit still counts.
        close(card, State::expired,
              QStringLiteral("Expired — after ten minutes I don’t run anything. Say it again if it still stands."));
    } else if (answer == QLatin1String("No") || answer == QLatin1String("None") || answer == QLatin1String("Later")) {
        close(card, State::rejected, QStringLiteral("Nothing changed."));
    } else if (card.state == State::pending && answer.startsWith(QLatin1String("Yes"))) {
        // Just a pending card can be carried out. A “Yes” to a card that is still choosing is
        // compared with the project labels below and does not run the order.
        QCoro::Task<RemoteOrderCard> executing = execute(card, now);
        card = co_await executing;
    } else if (card.state == State::choosing) {
        // Choosing a project does not carry anything out: prepare turns the card into a yes-or-no
        // question that needs its own answer. An answer that matches no label leaves the card
        // choosing.
        for (const RemoteOrderCard::Choice& choice : card.choices) {
            if (choice.label != answer)
                continue;
            // The path is copied first because `choice` refers into the vector that the next line
            // clears.
            const QString path = choice.path;
            card.choices.clear();
            QCoro::Task<RemoteOrderCard> preparing = prepare(card, path);
            card = co_await preparing;
            // Leaving the loop is required, not just quicker: its iterators became invalid when
            // the choices were cleared.
            break;
        }
    }
    if (!self)
        co_return true;
    m_busy.remove(request.id);
    store(card);
    co_return true;
}

void RemoteOrderStore::undoRemoteCard(const QUuid& id)
{
    // An unknown id starts nothing. Otherwise the undo runs on by itself without being awaited,
    // and its outcome arrives through cardsChanged.
    const bool known = std::any_of(m_cards.begin(), m_cards.end(), [&](const auto& card) { return card.id == id; });
    if (known)
        answerRemoteCard({id, QStringLiteral("undo"), {}, {}, {}, {}, {}}, m_store.now());
}

// Preparing and carrying out ---------------------------------------------------------------

QCoro::Task<RemoteOrderCard> RemoteOrderStore::prepare(RemoteOrderCard card, QString path)
{
    // Preparing reads facts and fills the card but changes nothing in the project. The card comes
    // back pending, or closed with the reason why it cannot go on.
    const std::optional<ProjectScanner::DiscoveredProject> project = discovered(m_store, path);
    if (!project) {
        close(card, State::failed,
              QStringLiteral("That project no longer exists on ") + m_macName + QStringLiteral("."));
        co_return card;
    }
    const FolderCache* row = cached(m_store, path);
    card.path = path;
    card.name = row ? row->displayName : project->name;
    QPointer self(this);
    // Server orders concern processes on this computer and write no decision, so the origin, the
    // verdict and the sessions are not looked up for them.
    if (card.verb == RemoteOrderVerb::server) {
        QCoro::Task<QStringList> looking = runningLines(path);
        const QStringList running = co_await looking;
        if (!self)
            co_return card;
        if (running.isEmpty()) {
            close(card, State::failed,
                  QStringLiteral("No server or container is running in ") + *card.name + QStringLiteral(" right now."));
            co_return card;
        }
        card.details = RemoteOrderTexts::details(m_macName, QStringLiteral("local"), std::nullopt, std::nullopt,
                                                 card.verb, running);
        card.state = State::pending;
        // The time to answer starts when the question is ready, not when the order arrived;
        // otherwise the lookup would use up part of the ten minutes.
        card.createdAt = m_store.now();
        co_return card;
    }
    const std::optional<SteeringItem> steering = steeringRow(m_store, path);
    QCoro::Task<OrderOrigin> asking = origin(path);
    const OrderOrigin where = co_await asking;
    if (!self)
        co_return card;
    // A project of foreign origin is refused before the question is shown, so the phone does not
    // offer a yes for it.
    if (where.foreign) {
        close(card, State::rejected,
              *card.name + QStringLiteral(" is ") + where.label
                  + QStringLiteral(" — remotely I only answer questions there."));
        co_return card;
    }
    if (steering && steering->frozen) {
        close(card, State::rejected,
              *card.name + QStringLiteral(" is frozen — you can change that only on the computer."));
        co_return card;
    }
    // The row is looked up again because the wait for the origin may have replaced the rows behind
    // the old pointer.
    row = cached(m_store, path);
    const std::optional<WibbeltData> record = row ? row->data : std::nullopt;
    const std::optional<PortfolioDecision> before = record ? record->decision : std::nullopt;
    const QDateTime at = m_store.now();
    // Repeating the present verdict changes nothing and is refused, except when its review is due.
    // Ordering “park” for a parked project ends here, but with the review due it goes on to the
    // question and can renew the verdict.
    if (steers(card.verb) && before && before->verdict == verdictOf(card.verb)
        && !(steering && steering->decision && steering->decision->isReviewDue(at))) {
        close(card, State::rejected,
              *card.name + QStringLiteral(" is already ") + RemoteOrderTexts::verdictWord(before->verdict)
                  + QStringLiteral(" — nothing changed."));
        co_return card;
    }
    // A pause needs a session to speak to, so an empty list is refreshed before it is believed.
    // For steering orders the lines are just details, and the known sessions will do.
    QCoro::Task<QStringList> counting = sessionLines(path, card.verb == RemoteOrderVerb::pause);
    const QStringList sessions = co_await counting;
    if (!self)
        co_return card;
    if (card.verb == RemoteOrderVerb::pause && sessions.isEmpty()) {
        close(card, State::failed,
              QStringLiteral("No Claude or Codex session is running in ") + *card.name + QStringLiteral(" right now."));
        co_return card;
    }
    // Kept for undoRemote, which writes exactly these two values back. An empty decision is noted
    // as such and means there was no verdict before.
    card.before = before;
    card.beforeRetired = record ? record->retired.value_or(false) : false;
    const std::optional<qint64> stale = record ? record->git.staleDays : std::nullopt;
    card.details = RemoteOrderTexts::details(
        m_macName, where.label, stale ? std::optional<int>(int(*stale)) : std::nullopt, before, card.verb, sessions);
    card.state = State::pending;
    card.createdAt = at;
    co_return card;
}

QCoro::Task<RemoteOrderCard> RemoteOrderStore::execute(RemoteOrderCard card, QDateTime now)
{
    // prepare sets both path and name. Testing both here allows the name to be read below without
    // another check.
    const std::optional<ProjectScanner::DiscoveredProject> project = card.path && card.name
        ? discovered(m_store, *card.path)
        : std::nullopt;
    if (!project) {
        close(card, State::failed, QStringLiteral("That project no longer exists — nothing changed."));
        co_return card;
    }
    QPointer self(this);
    const std::optional<SteeringItem> steering = steeringRow(m_store, project->path);
    OrderFactsAtYes facts;
    // Remote orders may have been switched off between the question and the yes, so the setting is
    // read again.
    facts.enabled = m_store.state().config.remoteOrdersEnabled;
    // For a server order the origin is not asked and `foreign` keeps its default.
    if (card.verb != RemoteOrderVerb::server) {
        QCoro::Task<OrderOrigin> asking = origin(project->path);
        const OrderOrigin found = co_await asking;
        if (!self)
            co_return card;
        facts.foreign = found.foreign;
    }
    facts.frozen = steering && steering->frozen;
    // Read after the wait for the origin, so a decision changed meanwhile is seen by the refusal
    // test and by the chaining below.
    facts.current = currentDecision(m_store, project->path);
    if (const std::optional<OrderRefusal> refused = RemoteOrderTexts::refusal(card, facts, now)) {
        close(card, refused->state, refused->text);
        co_return card;
    }
    // Pausing and stopping servers write no decision, so they branch off before the decision is
    // made.
    if (!steers(card.verb)) {
        QCoro::Task<RemoteOrderCard> carrying = carryOut(card, now);
        co_return co_await carrying;
    }
    const PortfolioDecision decision = orderedDecision(card, facts.current, now);
    // Park and stopp mark the project as retired, while weiter clears the mark.
    const bool retired = card.verb != RemoteOrderVerb::weiter;
    const DecisionWrite write = decisionWrite(m_store.scanner(), *project, decision, retired);
    // The write runs on the I/O pool. A failure closes the card with its text, and the cache is
    // not refreshed.
    const std::optional<QString> failure = co_await runOnIoPool(write);
    if (!self)
        co_return card;
    if (failure) {
        close(card, State::failed, QStringLiteral("Not saved: ") + *failure);
        co_return card;
    }
    // The project is read in again after the write, so that its row shows the new verdict when an
    // undo or the next order asks for the current decision.
    QCoro::Task<> refreshing = m_store.cache().refreshOne(*project);
    co_await refreshing;
    if (!self)
        co_return card;
    const QString word = carriedOutWord(card.verb);
    close(
        card, State::done,
        *card.name + QStringLiteral(" ") + word + QStringLiteral(".")
            + (card.verb == RemoteOrderVerb::stopp ? QStringLiteral(" On the computer under “Archive”.") : QString()));
    // Set on success alone; from here the hour on the undo list is counted.
    card.doneAt = now;
    m_store.reportStatus(lcPhone(),
                         RemoteCard::deviceName(card.source) + QStringLiteral(": ") + *card.name + QStringLiteral(" ")
                             + word);
    co_return card;
}

// A refused or failed undo changes just the result and keeps the state, so a done card stays done
// and can be tried again. If the project is gone, the card returns unchanged.
QCoro::Task<RemoteOrderCard> RemoteOrderStore::undoRemote(RemoteOrderCard card)
{
    const std::optional<ProjectScanner::DiscoveredProject> project = card.path && card.name
        ? discovered(m_store, *card.path)
        : std::nullopt;
    if (!project)
        co_return card;
    const std::optional<SteeringItem> steering = steeringRow(m_store, project->path);
    const std::optional<PortfolioDecision> current = currentDecision(m_store, project->path);
    if (const std::optional<QString> refused = RemoteOrderTexts::undoRefusal(card, current,
                                                                             steering && steering->frozen)) {
        card.result = *refused;
        co_return card;
    }
    QPointer self(this);
    // Puts back the decision from before the order. If there was none, the empty value is handed
    // to setDecision.
    const DecisionWrite write = decisionWrite(m_store.scanner(), *project, card.before,
                                              card.beforeRetired.value_or(false));
    const std::optional<QString> failure = co_await runOnIoPool(write);
    if (!self)
        co_return card;
    if (failure) {
        card.result = QStringLiteral("Undo failed: ") + *failure;
        co_return card;
    }
    // Refreshed for the same reason as after a yes: the next order must compare with the restored
    // verdict.
    QCoro::Task<> refreshing = m_store.cache().refreshOne(*project);
    co_await refreshing;
    if (!self)
        co_return card;
    close(card, State::undone,
          QStringLiteral("Undone: ") + *card.name + QStringLiteral(" is ") + verdictWord(card.before)
              + QStringLiteral(" again."));
    co_return card;
}

QCoro::Task<RemoteOrderCard> RemoteOrderStore::carryOut(RemoteOrderCard card, QDateTime now)
{
    // Done means here that the note was written, not that the sessions have paused; they act on it
    // at their next step.
    if (card.verb == RemoteOrderVerb::pause) {
        const ProjectPause pause{
            uuids::toText(QUuid::createUuid()), now.addSecs(pauseSeconds), {*card.path}, pauseNote(card)};
        const Result<void> written = RemoteOrderFiles::addPause(pause, m_pausePath, now);
        if (!written) {
            close(card, State::failed, QStringLiteral("Not written: ") + written.error());
            co_return card;
        }
        close(card, State::done,
              QStringLiteral("The sessions in ") + *card.name + QStringLiteral(" save at their next step and pause."));
        card.doneAt = now;
        co_return card;
    }
    QPointer self(this);
    // The doorman is looked up again after each wait: it may have gone meanwhile.
    RunningRequests* work = RunningRequests::of(m_store);
    qint64 left = 0;
    if (work) {
        // Refreshing first lets the stop work with the present state, and refreshing afterwards
        // shows what survived it.
        QCoro::Task<> before = work->refreshRunning();
        co_await before;
        if (!self)
            co_return card;
        if ((work = RunningRequests::of(m_store))) {
            QCoro::Task<> stopping = work->stopAll(*card.path);
            co_await stopping;
        }
        if (!self)
            co_return card;
        if ((work = RunningRequests::of(m_store))) {
            QCoro::Task<> after = work->refreshRunning();
            co_await after;
        }
        if (!self)
            co_return card;
        // Success is judged by what is still there: one server and two containers left give “3
        // still running” and a failed card.
        const RunningReading* found = ProjectReadModel::find<RunningReading>(m_store);
        if (found && found->running())
            left = qint64(found->running()->serversIn(*card.path).size()
                          + found->running()->containersIn(*card.path).size());
    }
    card.doneAt = now;
    if (left == 0)
        close(card, State::done, QStringLiteral("Nothing is running in ") + *card.name + QStringLiteral(" anymore."));
    else
        close(card, State::failed,
              QString::number(left) + QStringLiteral(" still running in ") + *card.name
                  + QStringLiteral(" — check “Still Running” on the computer."));
    co_return card;
}

// No doorman, no reading and nothing running give the same empty list, which prepare reports as
// nothing running.
QCoro::Task<QStringList> RemoteOrderStore::runningLines(QString path)
{
    QPointer self(this);
    RunningRequests* work = RunningRequests::of(m_store);
    if (!work)
        co_return QStringList();
    QCoro::Task<> refreshing = work->refreshRunning();
    co_await refreshing;
    // `self` is tested before m_store is touched, as the object may have gone during the refresh.
    const RunningReading* found = self ? ProjectReadModel::find<RunningReading>(m_store) : nullptr;
    if (!found || !found->running())
        co_return QStringList();
    QStringList lines;
    for (const Abraeumer::Server& server : found->running()->serversIn(path))
        lines << server.name + u' ' + Abraeumer::portsLabel(server);
    for (const Abraeumer::Container& container : found->running()->containersIn(path))
        lines << QStringLiteral("Container ") + container.name;
    co_return lines;
}

QCoro::Task<QStringList> RemoteOrderStore::sessionLines(QString path, bool refreshWhenNone)
{
    QPointer self(this);
    const AgentsAtWork* agents = ProjectReadModel::find<AgentsAtWork>(m_store);
    if (!agents)
        co_return QStringList();
    // `agents` is captured by reference, so the second count reads the sessions found after the
    // refresh and not the earlier ones.
    const auto count = [&] {
        QMap<QString, int> tools;
        for (const SessionWatch::Session& session : agents->sessions())
            if (session.projectPath == path)
                ++tools[session.tool];
        return tools;
    };
    QMap<QString, int> tools = count();
    if (tools.isEmpty() && refreshWhenNone) {
        RunningRequests* work = RunningRequests::of(m_store);
        if (!work)
            co_return QStringList();
        QCoro::Task<> refreshing = work->refreshSessions();
        co_await refreshing;
        // The reading is fetched again after the wait because the old pointer may no longer be
        // valid.
        if (!self || !(agents = ProjectReadModel::find<AgentsAtWork>(m_store)))
            co_return QStringList();
        tools = count();
    }
    QStringList lines;
    // One line per tool: two sessions of Claude and one of Codex give “2 Claude sessions” and “1
    // Codex session”.
    for (auto it = tools.begin(); it != tools.end(); ++it)
        lines << QString::number(it.value()) + u' ' + it.key() + QStringLiteral(" session")
                + (it.value() == 1 ? QString() : QStringLiteral("s"));
    // Sorted as text, so the number leads: “1 Codex session” comes before “2 Claude sessions”.
    lines.sort();
    co_return lines;
}

QCoro::Task<OrderOrigin> RemoteOrderStore::origin(const QString& path)
{
    // This is a plain function that reads the store before anything waits. It hands originNow
    // copies, so the caller's path need not outlive the call.
    const std::optional<SteeringItem> steering = steeringRow(m_store, path);
    return originNow(path, steering && steering->isFork, m_store.state().config.githubUsername,
                     m_store.state().config.githubOrgs);
}

QCoro::Task<OrderOrigin> RemoteOrderStore::originNow(QString path, bool isFork, QString username, QStringList orgs)
{
    // The check runs on the I/O pool with its own copies and touches no member, so no test of the
    // object is needed after the wait.
    const std::function<OrderOrigin()> ask = [path, isFork, username, orgs] {
        return originCheck::check(path, isFork, username, orgs);
    };
    const OrderOrigin found = co_await runOnIoPool(ask);
    co_return found;
}

// Expiry, lists and candidates ---------------------------------------------------------------

void RemoteOrderStore::expireRemoteCards(const QDateTime& now)
{
    bool expired = false;
    for (RemoteOrderCard& card : m_cards) {
        // The same limit as in answerRemoteCard: a card exactly at the limit is still open.
        if (!card.isOpen() || card.createdAt.msecsTo(now) <= RemoteOrderTexts::answerWindowSeconds * 1000)
            continue;
        close(card, State::expired,
              QStringLiteral("Expired — after ten minutes without an answer I don’t run anything."));
        reflect(card);
        expired = true;
    }
    // Without an expired card there is no write and no signal, so frequent calls cost little.
    // Several expired cards share one write and one signal.
    if (!expired)
        return;
    RemoteOrderFiles::save(m_cards, m_logPath);
    Q_EMIT cardsChanged();
}

std::vector<RemoteOrderCard> RemoteOrderStore::openRemoteCards(const QDateTime& now) const
{
    std::vector<RemoteOrderCard> open;
    for (const RemoteOrderCard& card : m_cards) {
        // The time is tested here as well, so a card past its window is not offered even before
        // expireRemoteCards has closed it.
        if (card.isOpen() && card.createdAt.msecsTo(now) <= RemoteOrderTexts::answerWindowSeconds * 1000)
            open.push_back(card);
    }
    return open;
}

std::vector<RemoteOrderCard> RemoteOrderStore::undoableRemoteCards(const QDateTime& now) const
{
    std::vector<RemoteOrderCard> undoable;
    for (const RemoteOrderCard& card : m_cards) {
        // Strictly less than an hour: an order done at 12:00 is listed until just before 13:00.
        // Answered questions are done too, but steers() keeps them out.
        if (card.state == State::done && steers(card.verb) && card.doneAt
            && card.doneAt->msecsTo(now) < undoListSeconds * 1000)
            undoable.push_back(card);
    }
    return undoable;
}

std::vector<ZurufRouter::Candidate> RemoteOrderStore::remoteCandidates() const
{
    // Gathers the extra aliases by path; when a path occurs more than once, its first entry
    // counts.
    QHash<QString, QStringList> aliases;
    for (const ZurufRouter::Candidate& vocab : m_callouts.reading().routing().vocabCandidates()) {
        if (!aliases.contains(vocab.path))
            aliases.insert(vocab.path, vocab.aliases);
    }
    std::vector<ZurufRouter::Candidate> candidates = m_callouts.reading().routing().zurufCandidates();
    // Aliases are added to existing candidates without duplicates: [a] with the extra aliases [a,
    // b] becomes [a, b]. A path known just from the vocabulary does not become a candidate.
    for (ZurufRouter::Candidate& candidate : candidates) {
        for (const QString& alias : aliases.value(candidate.path)) {
            if (!candidate.aliases.contains(alias))
                candidate.aliases.append(alias);
        }
    }
    return candidates;
}

// Keeping --------------------------------------------------------------------------------------

void RemoteOrderStore::store(const RemoteOrderCard& card)
{
    // A card with a known id is replaced where it stands, so the order of the cards stays that of
    // their arrival.
    auto found = std::find_if(m_cards.rbegin(), m_cards.rend(), [&](const auto& kept) { return kept.id == card.id; });
    if (found != m_cards.rend())
        *found = card;
    else
        m_cards.push_back(card);
    // The log and the find are brought up to date before the signal, so listeners do not meet the
    // old state there.
    RemoteOrderFiles::save(m_cards, m_logPath);
    reflect(card);
    Q_EMIT cardsChanged();
}

void RemoteOrderStore::reflect(const RemoteOrderCard& card)
{
    // The card is captured by value, so the change does not depend on how long the caller's
    // reference lives.
    m_callouts.changes().changeQuietly(card.id, [card](Find& find) {
        const bool open = card.isOpen();
        // While the card is open, the find shows the question; once it is closed, the spoken words
        // return as the title and the result becomes the answer.
        find.title = open ? card.question() : card.said;
        if (open)
            find.answer = QStringLiteral("Waiting for your yes on “Mac Asks” (ten minutes).");
        else
            find.answer = card.result;
        find.status = open ? Find::Status::Reviewed : Find::Status::Used;
        // The path is set when prepare has found the project. Until then, as while a choice is
        // open, the find keeps its own project.
        if (card.path) {
            find.project = *card.path;
            find.assignedBy = Find::Assignment::Du;
        }
    });
}

} // namespace tavrin
