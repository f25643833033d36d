#pragma once

// The send section of a session page without a display: its two preset messages, when "Send"
// may be pressed, what the page says about the last message to the session and whether a
// message that did not go out comes back into the field.

#include "Tavrin/Orchestrator/SessionSend.h"
#include "Tavrin/Usage/SessionPeek.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::SessionSendText {

struct Preset {
    QString label; // the button
    QString text; // sent, and the button's help
};

// "Ask for Status", "Save and Hand Over".
const std::vector<Preset>& presets();

// Whether a message may go: the text with spaces and tabs trimmed is not empty (a line break
// counts), none is on its way to the session, and the session takes messages at all.
bool canSend(const QString& message, bool sending, const QString& socket);

// The line about the last message to a session.
struct Status {
    enum class Tone { quiet, alert };

    QString line;
    Tone tone = Tone::quiet;
    // The message went out (sent or relayed): the page looks for the session's reply below it.
    bool awaitsReply = false;
};

// "Sending …"; "Sent 14:05: “…”" when it went word for word; "Relayed 14:05 …" when the messenger
// passed it on but its words could not be checked; "Not sent: …". The quoted text is cut after
// 120 characters.
Status status(const SessionSend& send);

// The session's first answer after the message, as the label over it ("Reply 2 minutes ago")
// and its text; none while there is none.
struct Reply {
    QString label;
    QString text;
};
std::optional<Reply> reply(const SessionSend& send, const SessionPeek* peek, const QDateTime& now);

inline const QString noReplyYet = QStringLiteral(
    "No reply yet — this page reads the session’s log again every few seconds.");

// Whether the typed text goes back into the field once the send has returned: only when the
// message failed and nothing new was typed meanwhile.
bool restoresText(const std::optional<SessionSend>& send, const QString& field);

} // namespace tavrin::SessionSendText
