#pragma once

// What a tester sees when ending a testing session: the session's figures, four ratings, the
// kinds of trouble met, three optional comments and three optional demand questions. "End
// Session" files it all and ends the session, then thanks the tester and says truthfully what
// became of the questionnaire; "Keep testing" closes it without any of this. GUI thread only.

#include "QuillonKit/Reports/FeedbackViewCalls.h"

#include <QWidget>

#include <array>
#include <map>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavrin::quillon {

class QVNSessionEndDialog final : public QWidget {
    Q_OBJECT

public:
    enum class State { editing, sending, done };

    explicit QVNSessionEndDialog(FeedbackViewCalls calls, QWidget* parent = nullptr);

    State state() const { return m_state; }
    const QVNSessionFeedback& feedback() const { return m_feedback; }

Q_SIGNALS:
    // Ask the presenter to close the dialog; may come more than once.
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QWidget* buildForm();
    QWidget* buildDone();
    void render();
    int& ratingOf(const QString& key);
    std::optional<DemandAnswer>& answerOf(const QString& key);
    QCoro::Task<> loadSnapshot();
    QCoro::Task<> submit();

    FeedbackViewCalls m_calls;
    QVNSessionFeedback m_feedback;
    std::optional<DemandAnswer> m_wouldUse;
    std::optional<DemandAnswer> m_wouldPay;
    std::optional<DemandAnswer> m_wouldRecommend;
    std::optional<SessionSnapshot> m_snapshot;
    State m_state = State::editing;
    // What became of the questionnaire; absent when there was no kit to take it.
    std::optional<FeedbackFate> m_fate;

    QLabel* m_heading = nullptr;
    QWidget* m_form = nullptr;
    QWidget* m_done = nullptr;
    QLabel* m_summaryCaption = nullptr;
    std::array<QLabel*, 3> m_tileValues{};
    std::array<QLabel*, 3> m_tileLabels{};
    QLabel* m_rateCaption = nullptr;
    std::map<QString, QLabel*> m_ratingLabels;
    std::map<QString, std::array<QToolButton*, 5>> m_stars;
    QLabel* m_issuesCaption = nullptr;
    std::map<QString, QCheckBox*> m_issueBoxes;
    std::map<QString, QLineEdit*> m_comments;
    QLabel* m_demandCaption = nullptr;
    std::map<QString, QLabel*> m_questionLabels;
    std::map<QString, std::array<QPushButton*, 3>> m_answers;
    QPushButton* m_keep = nullptr;
    QPushButton* m_end = nullptr;
    QLabel* m_thanks = nullptr;
    QLabel* m_closingWords = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace tavrin::quillon
