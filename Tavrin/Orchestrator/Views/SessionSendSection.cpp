/*
 * Sends messages to one session and shows what became of the last one. follow() hands in the
 * session, its peek and the time; the section keeps copies and redraws. Presets and typed words
 * both end in the orchestrator's sendToSession, and news comes back through sendsChanged, which
 * rebuilds the state area and sets the controls. The state of a send is not kept here but read
 * from the orchestrator's record by session id each time. The text field lies outside the rebuilt
 * area, so a redraw leaves typed words alone.
 */
#include "Tavrin/Orchestrator/Views/SessionSendSection.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/GrowingTextField.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageParts.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/Quotation.h"
#include "Tavrin/DesignKit/RefusalLine.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Orchestrator/OrchestratorStore.h"
#include "Tavrin/Orchestrator/SessionSendText.h"
#include "portfolio-library/HandedText.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace tavrin {

namespace {

const QString noteText = QStringLiteral(
    "The message goes word for word to this session, as a note from another session. It can decline it, and it "
    "never answers a question or a permission prompt in your place.");

QBoxLayout* row(QWidget* owner, int spacing)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Sends and, when the message failed and the field is still empty, gives the words back.
QCoro::Task<> sendTyped(QPointer<OrchestratorStore> orchestrator, ClaudeSession session, QString typed,
                        QPointer<GrowingTextField> field)
{
    // The parameters are copies because send() returns while this waits, and the section's own
    // members can change or go in the meantime.
    co_await orchestrator->sendToSession(session, typed);
    // Either object may have been destroyed during the wait; its QPointer then reads null.
    if (!orchestrator || !field)
        co_return;
    // Asks for the session the words went to, which need not be the one followed by now. The field
    // is read as it stands after the wait, so words typed meanwhile are not overwritten.
    if (SessionSendText::restoresText(orchestrator->sessionSend(session.id()), field->text()))
        field->setPlainText(typed);
}

} // namespace

SessionSendSection::SessionSendSection(OrchestratorStore* orchestrator, QWidget* parent)
    : SessionPart(parent), m_orchestrator(orchestrator)
{
    setObjectName(QStringLiteral("sendSection"));
    liveReachArea::sendsAtOnce(this); // the typed words and the presets go to the running agent at once
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new PageHeading(QStringLiteral("Send a message")));
    column->addWidget(presetsRow());
    column->addWidget(messageRow());
    m_refusal = new RefusalLine(QStringLiteral("sessionMessageRefusal"));
    column->addWidget(m_refusal);
    auto* state = new QWidget;
    m_state = new QVBoxLayout(state);
    m_state->setContentsMargins(0, 0, 0, 0);
    m_state->setSpacing(4);
    // Gets its parent here, before showState() first calls setVisible(): a shown widget without a
    // parent would open as a window of its own.
    column->addWidget(state);
    column->addWidget(prose(noteText));
    if (m_orchestrator) {
        // Without an orchestrator nothing is connected and lastSend() returns nothing, so the
        // state area stays hidden.
        connect(m_orchestrator, &OrchestratorStore::sendsChanged, this, [this] {
            showState();
            updateControls();
        });
    }
    // Both calls use m_state, m_presets, m_message and m_send without a null check, so they come
    // after all rows are built.
    showState();
    updateControls();
}

QWidget* SessionSendSection::presetsRow()
{
    m_presets = new QWidget;
    QBoxLayout* buttons = row(m_presets, 8);
    for (const SessionSendText::Preset& preset : SessionSendText::presets()) {
        auto* button = new QPushButton(preset.label);
        button->setToolTip(preset.text);
        // The preset's text is copied into the handler, but m_session is read at the click, so the
        // message goes to the session followed at that moment.
        connect(button, &QPushButton::clicked, this, [this, text = preset.text] {
            if (m_orchestrator)
                m_orchestrator->sendToSession(m_session, text); // the record shows how it went
        });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    return m_presets;
}

QWidget* SessionSendSection::messageRow()
{
    auto* box = new QWidget;
    QBoxLayout* layout = row(box, 8);
    m_message = new GrowingTextField(QStringLiteral("Your words, sent as they are"));
    m_message->setObjectName(QStringLiteral("sessionMessage"));
    m_send = new QPushButton(QStringLiteral("Send"));
    // Every edit decides anew whether "Send" is enabled, and so does the clear() in send(), which
    // fires the same signal.
    connect(m_message, &QPlainTextEdit::textChanged, this, &SessionSendSection::updateControls);
    connect(m_send, &QPushButton::clicked, this, &SessionSendSection::send);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_send, 0, Qt::AlignBottom);
    return box;
}

void SessionSendSection::follow(const ClaudeSession& session, const std::optional<SessionPeek>& peek,
                                const QDateTime& now)
{
    // Stored before the redraw, because showState() finds the record by this session's id and
    // looks for the reply with the peek and the time.
    m_session = session;
    m_peek = peek;
    m_now = now;
    showState();
    updateControls();
}

std::optional<SessionSend> SessionSendSection::lastSend() const
{
    return m_orchestrator ? m_orchestrator->sessionSend(m_session.id()) : std::nullopt;
}

bool SessionSendSection::sending() const
{
    const std::optional<SessionSend> send = lastSend();
    return send && send->state.kind == SessionSend::State::Kind::sending;
}

void SessionSendSection::updateControls()
{
    const bool busy = sending();
    // The presets bring their own text, so they depend on just the slice, the socket and no send
    // being under way; "Send" also depends on what is typed.
    m_presets->setEnabled(m_orchestrator && !busy && !m_session.socket.isEmpty());
    m_send->setEnabled(m_orchestrator && SessionSendText::canSend(m_message->text(), busy, m_session.socket));
}

void SessionSendSection::send()
{
    if (!m_send->isEnabled())
        return;
    // Copied before the field is cleared, as the send and a later giving back both need the words.
    const QString typed = m_message->text(); // as typed; the slice trims it
    // Refused whole before the agent or the record sees it; the words stay in the field.
    if (!handedText::fits(typed)) {
        m_refusal->say(handedText::refusedWhole(QStringLiteral("Not sent"), typed.size()));
        return;
    }
    m_refusal->clear();
    m_message->clear();
    m_message->setFocus(); // "Send" is disabled now; the keyboard stays where the next words go
    sendTyped(m_orchestrator, m_session, typed, m_message);
}

void SessionSendSection::showState()
{
    WidgetSwap::clear(*m_state);
    const std::optional<SessionSend> send = lastSend();
    // Hides the widget that holds the layout, so the column leaves no gap while there is no record
    // for this session.
    m_state->parentWidget()->setVisible(send.has_value());
    if (!send)
        return;
    const SessionSendText::Status status = SessionSendText::status(*send);
    auto* line = new KitLabel(status.line);
    line->setObjectName(QStringLiteral("sendState"));
    line->points(12).wrapping();
    if (status.tone == SessionSendText::Status::Tone::alert)
        line->color(Color::systemRed());
    else
        line->tone(KitLabel::Tone::secondary);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_state->addWidget(line);
    if (!status.awaitsReply)
        return;
    // Points into m_peek, so it must not be kept beyond this call: the next follow() replaces the
    // value.
    const SessionPeek* peek = m_peek ? &*m_peek : nullptr;
    if (const std::optional<SessionSendText::Reply> reply = SessionSendText::reply(*send, peek, m_now)) {
        m_state->addSpacing(4);
        m_state->addWidget(PageParts::caption(reply->label));
        m_state->addWidget(new Quotation(reply->text));
        return;
    }
    auto* waiting = new KitLabel(SessionSendText::noReplyYet);
    waiting->setObjectName(QStringLiteral("noReplyYet"));
    waiting->points(12).tone(KitLabel::Tone::secondary).wrapping();
    m_state->addWidget(waiting);
}

} // namespace tavrin
