#pragma once

// A question that drops from the top edge of the window over the dimmed window below it, the
// way a page asks before it deletes something or starts a long run: a title, what follows, one
// confirming button (red when it destroys) and "Cancel". Until it is answered the window below
// takes no clicks; Escape cancels. It stays inside the window, so it moves and closes with it,
// and it goes away unanswered when the page that asked goes.

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;

namespace tavrin {

class ConfirmSheet final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfirmSheet)

public:
    struct Question {
        QString title;
        QString message;
        QString confirm;
        bool destructive = false;
    };

    // Shows the question over `asker`'s window; `yes` runs only when the confirming button is
    // pressed. The sheet deletes itself once answered.
    static ConfirmSheet* ask(QWidget& asker, const Question& question, std::function<void()> yes);

    QPushButton& confirmButton() const { return *m_confirm; }
    QPushButton& cancelButton() const { return *m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ConfirmSheet(QWidget& window, const Question& question, std::function<void()> yes);
    void answer(bool yes);
    // Covers the window; the card stands centred at its top edge.
    void place();

    std::function<void()> m_yes;
    QWidget* m_card;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};

} // namespace tavrin
