// The orchestrator's and the running sessions' actions of WibbeltActionProvider.

#include "Tavrin/Automation/ActionParameters.h"
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Orchestrator/Orchestrator.h"
#include "Tavrin/Orchestrator/OrchestratorFileError.h"
#include "Tavrin/Orchestrator/OrchestratorStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/Text.h"

#include <QPointer>

namespace tavrin {

namespace {

const QString sliceGone = QStringLiteral("the orchestrator has gone");

// The reason as a quoted literal: backslashes, quotation marks and line feeds escaped.
QString literal(QString text)
{
    // Backslashes go first; otherwise those added for quotation marks and line feeds would be
    // doubled. The text a"b becomes "a\"b".
    text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'\n', QStringLiteral("\\n"));
    return u'"' + text + u'"';
}

QString stateText(const std::optional<SessionSend>& send)
{
    // No record of a send reads as failed("none"), in the same form as a real failure with its
    // reason.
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

} // namespace

QCoro::Task<ActionResult> WibbeltActionProvider::orchestratorAsk(Parameters parameters)
{
    // The orchestrator store may vanish during the wait below. The QPointer shows this as null, so
    // it is tested before and after co_await.
    QPointer<OrchestratorStore> orchestrator(m_store.findSlice<OrchestratorStore>());
    if (!orchestrator)
        co_return ActionResult::failed(sliceGone);
    const QString question = ActionParameters::text(parameters, u"q"_qs).value_or(u"What needs me right now?"_qs);
    co_await orchestrator->askOrchestrator(question);
    if (!orchestrator)
        co_return ActionResult::failed(sliceGone);
    // Read only after the wait, so the last turn is the newest one the store holds by then.
    const std::vector<OrchestratorTurn>& turns = orchestrator->orchestratorTurns();
    if (turns.empty())
        co_return ActionResult::failed(u"no turn"_qs);
    const OrchestratorTurn& last = turns.back();
    // The answer gives the length, not the words, in characters as a reader sees them: an emoji
    // built from several code points counts as one. A turn without an answer gives "0 chars", and
    // a failed turn reports its length too.
    const QString length = QString::number(text::graphemeCount(last.answer.value_or(QString()))) + u" chars"_qs;
    co_return last.failed ? ActionResult::failed(length) : ActionResult::ok(length);
}

// Succeeds only for a delivery shown to carry the words unchanged ("sent"); "relayed" and the
// rest fail with their state.
QCoro::Task<ActionResult> WibbeltActionProvider::sessionSend(Parameters parameters)
{
    QPointer<OrchestratorStore> orchestrator(m_store.findSlice<OrchestratorStore>());
    if (!orchestrator)
        co_return ActionResult::failed(sliceGone);
    UsageStore& usage = m_store.slice<UsageStore>();
    // Refreshes before the list is read, so that the name is looked up among the current sessions.
    usage.refreshClaudeSessions();
    const std::optional<QString> to = ActionParameters::text(parameters, u"to"_qs);
    const std::vector<ClaudeSession>& sessions = usage.state().claudeSessions;
    // Without "to" nothing matches, so the action never picks a session by itself. Of several
    // sessions with the same name, the first is taken.
    const auto target = std::find_if(sessions.begin(), sessions.end(),
                                     [&to](const ClaudeSession& session) { return to && session.name == *to; });
    if (target == sessions.end())
        co_return ActionResult::failed(u"no session named that"_qs);
    // Copied because the session list may change during the wait, which would leave the iterator
    // and the reference into it invalid.
    const ClaudeSession session = *target;
    co_await orchestrator->sendToSession(session, ActionParameters::text(parameters, u"text"_qs).value_or(QString()));
    if (!orchestrator)
        co_return ActionResult::failed(sliceGone);
    // Looks up the outcome by the session's id, since the awaited call's own result is not used
    // here.
    const std::optional<SessionSend> send = orchestrator->sessionSend(session.id());
    const QString state = stateText(send);
    co_return send && send->state.kind == SessionSend::State::Kind::sent ? ActionResult::ok(state)
                                                                         : ActionResult::failed(state);
}

ActionResult WibbeltActionProvider::orchestratorPrepare(const Parameters&)
{
    const QString folder = Orchestrator::folder();
    // A file error becomes a failed answer with its own message instead of leaving the action as
    // an exception; other exceptions pass through. Success answers with the folder's path.
    try {
        Orchestrator::prepare(folder);
    } catch (const OrchestratorFileError& error) {
        return ActionResult::failed(QString::fromStdString(error.what()));
    }
    return ActionResult::ok(folder);
}

} // namespace tavrin
