/*
 * Turns a SessionSend record into what a session page shows: the status line, the reply below it
 * and whether the typed text returns to the field. status decides from the state's kind and sets
 * awaitsReply, which reply consults before it searches the peek. The functions are free of widgets
 * and take the current time as an argument.
 */
#include "Tavrin/Orchestrator/SessionSendText.h"

#include "Tavrin/Orchestrator/OrchestratorPageText.h"
#include "Tavrin/Usage/SessionText.h"
#include "common/Formatters.h"
#include "common/Text.h"

namespace tavrin::SessionSendText {

namespace {

constexpr qsizetype quotedLength = 120;

QString quoted(const QString& text)
{
    return QStringLiteral("“") + text::cut(text, quotedLength) + QStringLiteral("”");
}

} // namespace

const std::vector<Preset>& presets()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<Preset> all{
        {QStringLiteral("Ask for Status"),
         QStringLiteral("Please tell me your status in one sentence: what you are doing and what you need.")},
        {QStringLiteral("Save and Hand Over"),
         QStringLiteral("Please save your work, write a `## Übergabe` block at the top of STATE.md (what changed, "
                        "what is half-done, the next step, which checks ran) and stop.")},
    };
    return all;
}

bool canSend(const QString& message, bool sending, const QString& socket)
{
    // The same rule as a question to the orchestrator: only spaces and tabs are blank here.
    return !socket.isEmpty() && OrchestratorPageText::canAsk(message, sending);
}

Status status(const SessionSend& send)
{
    using Kind = SessionSend::State::Kind;
    const QString at = formatters::shortTime(send.sentAt);
    switch (send.state.kind) {
    case Kind::sending:
        return {QStringLiteral("Sending …")};
    case Kind::sent:
        return {QStringLiteral("Sent ") + at + QStringLiteral(": ") + quoted(send.text), Status::Tone::quiet, true};
    case Kind::relayed:
        // Passed on, but nothing shows that the words arrived as typed: never called "sent".
        return {QStringLiteral("Relayed ") + at + QStringLiteral(", not confirmed word for word: ") + quoted(send.text),
                Status::Tone::quiet, true};
    case Kind::failed:
        // Leaves the switch for the return below, which words the failure.
        break;
    }
    return {QStringLiteral("Not sent: ") + send.state.reason, Status::Tone::alert};
}

std::optional<Reply> reply(const SessionSend& send, const SessionPeek* peek, const QDateTime& now)
{
    // Going through status keeps one rule for which kinds can have a reply: sent and relayed, not
    // sending or failed.
    if (!peek || !status(send).awaitsReply)
        return std::nullopt;
    // Counts from the time of sending, so an answer given before the message is not taken for its
    // reply.
    const std::optional<SessionPeek::Answer> answer = peek->reply(send.sentAt);
    if (!answer)
        return std::nullopt;
    return Reply{QStringLiteral("Reply ") + SessionText::since(answer->at, now), answer->text};
}

bool restoresText(const std::optional<SessionSend>& send, const QString& field)
{
    // The empty-field condition protects words typed while the message was under way.
    return send && send->state.kind == SessionSend::State::Kind::failed && field.isEmpty();
}

} // namespace tavrin::SessionSendText
