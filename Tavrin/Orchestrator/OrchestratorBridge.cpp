/*
 * Offers the orchestrator to the automation bridge as three actions and three snapshot keys,
 * through the constant at the end that points to all() and writeKeys(). The two coroutine actions
 * find the OrchestratorStore slice, await its work, check that the slice still exists and turn the
 * state it recorded into an ActionResult. The prepare action awaits nothing and writes the folder
 * directly. writeKeys() only reads the slice.
 */
#include "Tavrin/Orchestrator/OrchestratorBridge.h"

#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Orchestrator/Orchestrator.h"
#include "Tavrin/Orchestrator/OrchestratorFileError.h"
#include "Tavrin/Orchestrator/OrchestratorStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/Text.h"

#include <QPointer>

#include <algorithm>

namespace tavrin::OrchestratorBridge {

namespace {

using Parameters = BridgeAction::Parameters;

// Given both when there is no slice at the start and when it is destroyed during a wait.
const QString sliceGone = QStringLiteral("the orchestrator has gone");

// The reason as a quoted literal: backslashes, quotation marks and line feeds escaped.
QString literal(QString text)
{
    // Backslashes must go first; otherwise those added for quotation marks and line feeds would be
    // doubled. The text a"b comes out as "a\"b".
    text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'\n', QStringLiteral("\\n"));
    return u'"' + text + u'"';
}

// A session without a recorded send reads failed("none"), the same form as a failure with a
// reason, so a reader of the result needs one pattern for both.
QString stateText(const std::optional<SessionSend>& send)
{
    if (!send)
        return QStringLiteral("failed(") + literal(QStringLiteral("none")) + u')';
    switch (send->state.kind) {
    case SessionSend::State::Kind::sending:
        return QStringLiteral("sending");
    case SessionSend::State::Kind::sent:
        return QStringLiteral("sent");
    case SessionSend::State::Kind::relayed:
        return QStringLiteral("relayed");
    case SessionSend::State::Kind::failed:
        break;
    }
    return QStringLiteral("failed(") + literal(send->state.reason) + u')';
}

// The parameters come by value because the coroutine keeps its own copy across the wait, where a
// reference could dangle. `store` is used only before the wait.
QCoro::Task<ActionResult> orchestratorAsk(WibbeltStore* store, Parameters parameters)
{
    // QPointer becomes null when the slice is destroyed, which is what makes the second test after
    // co_await possible.
    QPointer<OrchestratorStore> orchestrator(store->findSlice<OrchestratorStore>());
    if (!orchestrator)
        co_return ActionResult::failed(sliceGone);
    const QString question =
        ActionParameters::text(parameters, QStringLiteral("q")).value_or(QStringLiteral("What needs me right now?"));
    co_await orchestrator->askOrchestrator(question);
    if (!orchestrator)
        co_return ActionResult::failed(sliceGone);
    const std::vector<OrchestratorTurn>& turns = orchestrator->orchestratorTurns();
    if (turns.empty())
        co_return ActionResult::failed(QStringLiteral("no turn"));
    const OrchestratorTurn& last = turns.back();
    // Reports the answer's length and not its words. A missing answer counts as empty and gives "0
    // chars"; success and failure carry the same text and differ only in the result's kind.
    const QString length = QString::number(text::graphemeCount(last.answer.value_or(QString())))
        + QStringLiteral(" chars");
    co_return last.failed ? ActionResult::failed(length) : ActionResult::ok(length);
}

// Succeeds only for a delivery shown to carry the words unchanged ("sent"); "relayed" and the
// rest fail with their state.
QCoro::Task<ActionResult> sessionSend(WibbeltStore* store, Parameters parameters)
{
    QPointer<OrchestratorStore> orchestrator(store->findSlice<OrchestratorStore>());
    if (!orchestrator)
        co_return ActionResult::failed(sliceGone);
    UsageStore& usage = orchestrator->usage();
    usage.refreshClaudeSessions();
    const std::optional<QString> to = ActionParameters::text(parameters, QStringLiteral("to"));
    const std::vector<ClaudeSession>& sessions = usage.state().claudeSessions;
    // The name must match exactly, and the first session of that name is taken. Without a "to"
    // parameter nothing matches, so the action fails instead of choosing a session.
    const auto target = std::find_if(sessions.begin(), sessions.end(),
                                     [&to](const ClaudeSession& session) { return to && session.name == *to; });
    if (target == sessions.end())
        co_return ActionResult::failed(QStringLiteral("no session named that"));
    // A copy, because the iterator points into the usage store's list, which may change during the
    // wait; the id is needed again afterwards.
    const ClaudeSession session = *target;
    const QString text = ActionParameters::text(parameters, QStringLiteral("text")).value_or(QString());
    co_await orchestrator->sendToSession(session, text);
    if (!orchestrator)
        co_return ActionResult::failed(sliceGone);
    // The outcome is not returned by the wait but looked up in the slice under the session's id.
    const std::optional<SessionSend> send = orchestrator->sessionSend(session.id());
    const QString state = stateText(send);
    co_return send && send->state.kind == SessionSend::State::Kind::sent ? ActionResult::ok(state)
                                                                         : ActionResult::failed(state);
}

// Writes the orchestrator's folder as a use of it would; its path, or why it could not.
ActionResult orchestratorPrepare(const WibbeltStore& store)
{
    const QString folder = Orchestrator::folder();
    try {
        // The folder is passed explicitly, so the path handed back is the one that was written.
        Orchestrator::prepare(store.state().config.userNameOrAccount(), folder);
    } catch (const OrchestratorFileError& error) {
        return ActionResult::failed(QString::fromStdString(error.what()));
    }
    return ActionResult::ok(folder);
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// The lambdas keep a plain pointer, so the store must outlive the returned map. They are not
// coroutines themselves but call one, so a suspended task does not depend on a lambda's captures.
std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    WibbeltStore* reached = &store;
    return {
        {QStringLiteral("orchestratorAsk"),
         {ActionClass::reads, [reached](Parameters parameters) { return orchestratorAsk(reached, parameters); }}},
        // Words sent to another session cannot be called back.
        {QStringLiteral("sessionSend"),
         {ActionClass::destructive, [reached](Parameters parameters) { return sessionSend(reached, parameters); },
          QStringLiteral("sessionSend only in the rovivotest bundle")}},
        // The folder is the orchestrator's own, written afresh at every use.
        {QStringLiteral("orchestratorPrepare"),
         BridgeAction::now(ActionClass::reads, [reached](const Parameters&) { return orchestratorPrepare(*reached); })},
    };
}

// Writes all three keys even without a slice: "0", "no" and "no". The failed key speaks of the
// last turn alone: a failed turn followed by a good one gives turns "2" and failed "no".
void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime&)
{
    const auto* orchestrator = store.findSlice<OrchestratorStore>();
    const std::vector<OrchestratorTurn> turns = orchestrator ? orchestrator->orchestratorTurns()
                                                             : std::vector<OrchestratorTurn>();
    snapshot[QStringLiteral("orchestrator.turns")] = QString::number(turns.size());
    snapshot[QStringLiteral("orchestrator.failed")] = yesNo(!turns.empty() && turns.back().failed);
    snapshot[QStringLiteral("orchestrator.running")] = yesNo(
        orchestrator
        && Orchestrator::running(orchestrator->usage().state().claudeSessions, Orchestrator::folder()).has_value());
}

} // namespace

} // namespace tavrin::OrchestratorBridge

namespace tavrin {

// A const at namespace scope is normally private to its file; the extern declaration in the
// included header is what lets other files link to it.
const BridgeFeature orchestratorBridge{&OrchestratorBridge::all, &OrchestratorBridge::writeKeys};

} // namespace tavrin
