#pragma once

// A question over a window, answered later: a window-modal box opened with open(), never a
// nested event loop, so that nothing runs on while the page that asked may already be gone. It
// is its parent's child: it goes once answered or when the parent goes, and its answer runs at
// most once, never after the parent has gone. A destructive confirmation is drawn red and is not
// the default button, so that Return never destroys; Escape and closing the box cancel.
// It stays a QMessageBox, so that tests and the automation bridge find its texts and buttons
// (the cancelling one is the box's standard Cancel button) as they find any message box's.

#include <QCoro/QCoroTask>
#include <QMessageBox>

#include <functional>
#include <optional>

class QPushButton;

namespace tavrin {

class Confirmation final : public QMessageBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Confirmation)

public:
    enum class Choice { confirmed, cancelled, other };

    struct Question {
        // The box's window title and its question.
        QString title;
        // What follows from it, under the question; none when empty.
        QString message;
        QString confirm;
        QString cancel = QStringLiteral("Cancel");
        bool destructive = false;
        // Return cancels though nothing is destroyed: the choice reaches beyond the program.
        bool cancelByDefault = false;
        // A third choice beside confirming and cancelling; none when empty.
        QString other;
        // A warning where the question destroys something, else a question.
        std::optional<QMessageBox::Icon> icon;
    };

    using Answer = std::function<void(Choice)>;

    // Opens `question` over `parent`; `answer` gets the choice once.
    static Confirmation* ask(QWidget& parent, const Question& question, Answer answer);
    // Opens `question` over `parent`; `confirmed` runs only when the confirming button is pressed.
    static Confirmation* askThen(QWidget& parent, const Question& question, std::function<void()> confirmed);
    // For a coroutine that waits for the choice: a box that goes unanswered with its parent
    // reads as cancelled, so that the waiting coroutine always goes on. The box is open before
    // the first wait; `parent` is not used after it.
    static QCoro::Task<Choice> answer(QWidget& parent, Question question);

    ~Confirmation() override;

    QPushButton& confirmButton() const { return *m_confirm; }
    QPushButton& cancelButton() const { return *m_cancel; }
    // nullptr without a third choice.
    QPushButton* otherButton() const { return m_other; }

private:
    Confirmation(QWidget& parent, const Question& question, Answer answer);
    void deliver();

    Answer m_answer;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
    QPushButton* m_other = nullptr;
};

} // namespace tavrin
