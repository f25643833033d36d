#include "Tavrin/DesignKit/Confirmation.h"

#include "Tavrin/DesignKit/Color.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QPushButton>

#include <memory>

namespace tavrin {

Confirmation* Confirmation::ask(QWidget& parent, const Question& question, Answer answer)
{
    auto* box = new Confirmation(parent, question, std::move(answer));
    box->open();
    return box;
}

Confirmation* Confirmation::askThen(QWidget& parent, const Question& question, std::function<void()> confirmed)
{
    return ask(parent, question, [confirmed = std::move(confirmed)](Choice choice) {
        if (choice == Choice::confirmed)
            confirmed();
    });
}

QCoro::Task<Confirmation::Choice> Confirmation::answer(QWidget& parent, Question question)
{
    // The promise lives only in the answer: a box deleted unanswered drops it unfinished, which
    // cancels the future and so ends the wait.
    auto choice = std::make_shared<Choice>(Choice::cancelled);
    QFuture<void> done;
    {
        auto answered = std::make_shared<QPromise<void>>();
        answered->start();
        done = answered->future();
        ask(parent, question, [answered, choice](Choice given) {
            *choice = given;
            answered->finish();
        });
    }
    co_await done;
    co_return *choice;
}

Confirmation::Confirmation(QWidget& parent, const Question& question, Answer answer)
    : QMessageBox(question.icon.value_or(question.destructive ? QMessageBox::Warning : QMessageBox::Question),
                  question.title, question.title, QMessageBox::NoButton, &parent),
      m_answer(std::move(answer)),
      m_confirm(addButton(question.confirm, question.destructive ? DestructiveRole : AcceptRole)),
      m_cancel(addButton(QMessageBox::Cancel))
{
    setObjectName(QStringLiteral("confirmation"));
    setWindowModality(Qt::WindowModal);
    if (!question.message.isEmpty())
        setInformativeText(question.message);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_cancel->setText(question.cancel);
    if (!question.other.isEmpty())
        m_other = addButton(question.other, ActionRole);
    setEscapeButton(m_cancel);
    if (question.destructive) {
        // The style draws the face a little lighter than the palette's button colour: the caption
        // keeps the contrast of body text against it.
        QPalette palette = m_confirm->palette();
        palette.setColor(QPalette::ButtonText,
                         Color::legible(Color::systemRed(), palette.color(QPalette::Button), 4.5));
        m_confirm->setPalette(palette);
    }
    setDefaultButton(question.destructive || question.cancelByDefault ? m_cancel : m_confirm); // Return never destroys
    connect(this, &QDialog::finished, this, &Confirmation::deliver);
}

// The box's own destruction (its parent going) hides it, which must not read as an answer.
Confirmation::~Confirmation()
{
    disconnect(this, &QDialog::finished, this, &Confirmation::deliver);
}

void Confirmation::deliver()
{
    // Closing the box by its frame finishes it before a button counts as clicked: that cancels.
    const QAbstractButton* clicked = clickedButton();
    const Choice choice = clicked == m_confirm ? Choice::confirmed
        : clicked && clicked == m_other        ? Choice::other
                                               : Choice::cancelled;
    const Answer answer = std::exchange(m_answer, nullptr);
    deleteLater();
    if (answer)
        answer(choice);
}

} // namespace tavrin
