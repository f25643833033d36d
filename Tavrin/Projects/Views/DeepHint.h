#pragma once

// Shown while a project has no deep analysis and none runs: what one gives, and the button
// that starts it (startRequested).

#include <QWidget>

class QPushButton;

namespace tavrin {

class DeepHint final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeepHint)
public:
    explicit DeepHint(QWidget* parent = nullptr);

    QPushButton* startButton() const { return m_start; }

Q_SIGNALS:
    void startRequested();

private:
    QPushButton* m_start;
};

} // namespace tavrin
