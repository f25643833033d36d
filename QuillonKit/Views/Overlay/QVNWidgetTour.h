#pragma once

// Three cards that introduce the tester button the first time it is tapped: the button itself,
// spoken bug reports, and the screenshot that comes with every report. Skip ends it from any
// card; the main button moves on and, on the last card, ends it. It never goes back.

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace tavrin::quillon {

class QVNWidgetTour final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardCount = 3;

    explicit QVNWidgetTour(std::function<void()> onDone, QWidget* parent = nullptr);

    int page() const { return m_page; }

private:
    void mainPressed();
    void showCard();

    std::function<void()> m_onDone;
    int m_page = 0;
    QPushButton* m_skip;
    QLabel* m_emoji;
    QLabel* m_title;
    QLabel* m_body;
    QList<QWidget*> m_marks;
    QPushButton* m_main;
};

} // namespace tavrin::quillon
