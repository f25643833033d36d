#pragma once

// "Send a message" on a session page (a part the orchestrator adds to the usage's page): the preset messages, a field
// for the user's own words and "Send", the state of the last message to the session with the session's reply once its
// log shows one, and what a message can and cannot do. The field is kept while the page around it is redrawn, so typing
// survives every re-read of the session; the rest follows the orchestrator's send records. Sending goes through the
// orchestrator slice, which trims the text and keeps the record; the section only shows it.

#include "Tavrin/Orchestrator/SessionSend.h"
#include "Tavrin/Usage/ClaudeSession.h"
#include "Tavrin/Usage/SessionPeek.h"
#include "Tavrin/Usage/Views/SessionPart.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace tavrin {

class GrowingTextField;
class OrchestratorStore;
class RefusalLine;

class SessionSendSection final : public SessionPart {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionSendSection)

public:
    // Without the orchestrator slice nothing can be sent: the controls stay disabled.
    explicit SessionSendSection(OrchestratorStore* orchestrator, QWidget* parent = nullptr);

    void follow(const ClaudeSession& session, const std::optional<SessionPeek>& peek, const QDateTime& now) override;

private:
    // What "Send" does: the field's text goes out as typed and the field empties at once.
    void send();
    QWidget* presetsRow();
    QWidget* messageRow();
    std::optional<SessionSend> lastSend() const;
    bool sending() const;
    void updateControls();
    void showState();

    OrchestratorStore* m_orchestrator;
    ClaudeSession m_session;
    std::optional<SessionPeek> m_peek;
    QDateTime m_now;
    QWidget* m_presets = nullptr;
    GrowingTextField* m_message = nullptr;
    RefusalLine* m_refusal = nullptr; // words past the cap on handed texts
    QPushButton* m_send = nullptr;
    QVBoxLayout* m_state = nullptr;
};

} // namespace tavrin
