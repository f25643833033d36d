#pragma once

// The tester's form for feedback that is no bug: a rating of one to five stars, a kind, a
// summary and details. It files the feedback through the kit's outbox and says in one line what
// became of it: arrived, kept on this device, or refused at the access gate; then it asks to be
// closed. Feedback that was not sent (refused for good by the service, or not stored on this
// device) says so and why, and the dialog stays open with the text for the tester to copy. A text
// the service would not take whole is refused with its count. GUI thread only.

#include "QuillonKit/Overlay/ViewPacing.h"
#include "QuillonKit/Reports/FeedbackViewCalls.h"

#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tavrin::quillon {

class QVNGeneralFeedbackDialog final : public QWidget {
    Q_OBJECT

public:
    enum class State { refused, editing, sending, sent, queued, failed, notSent };

    explicit QVNGeneralFeedbackDialog(FeedbackViewCalls calls, ViewPacing pacing = ViewPacing::system(),
                                      QWidget* parent = nullptr);

    State state() const { return m_state; }
    int rating() const { return m_rating; }
    const std::optional<QVNGateError>& refusal() const { return m_refusal; }

Q_SIGNALS:
    // Ask the presenter to close the dialog; may come more than once.
    void closeRequested();
    // The feedback went out or waits in the outbox: the overlay shows its thank-you notice.
    void thanked(bool queued);

private:
    void build();
    void render();
    void trySubmit();
    QCoro::Task<> submit(QString title, QString text);
    void setState(State state);

    FeedbackViewCalls m_calls;
    ViewPacing m_pacing;
    int m_rating = 3;
    bool m_showErrors = false;
    State m_state = State::editing;
    // The feedback being sent is stored on this computer already.
    bool m_stored = false;
    std::optional<QVNGateError> m_refusal;
    std::optional<OutboxFate> m_notSent;

    QLabel* m_heading = nullptr;
    QLabel* m_question = nullptr;
    std::array<QToolButton*, 5> m_stars{};
    QLabel* m_kindCaption = nullptr;
    QComboBox* m_kind = nullptr;
    QLabel* m_summaryCaption = nullptr;
    QLineEdit* m_summary = nullptr;
    QLabel* m_summaryError = nullptr;
    QLabel* m_detailsCaption = nullptr;
    QPlainTextEdit* m_details = nullptr;
    QLabel* m_detailsError = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_submit = nullptr;
};

} // namespace tavrin::quillon
