#pragma once

// A part another feature adds to a running session's page (the orchestrator's "Send a message",
// registered as a section of CompositePage::Session): made by that feature for the page's
// session, it follows the session each time the page reads it anew.

#include "Tavrin/Usage/ClaudeSession.h"
#include "Tavrin/Usage/SessionPeek.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace tavrin {

class SessionPart : public QWidget {
public:
    using QWidget::QWidget;
    Q_DISABLE_COPY_MOVE(SessionPart)
    ~SessionPart() override = default;

    // The session, its peek and the time as the page has them now.
    virtual void follow(const ClaudeSession& session, const std::optional<SessionPeek>& peek, const QDateTime& now) = 0;
};

} // namespace tavrin
