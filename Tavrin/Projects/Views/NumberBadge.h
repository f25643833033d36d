#pragma once

// A roadmap item's position in a 24-point circle: filled blue with a white number for a next
// step, else on the quiet fill with a secondary number.

#include <QWidget>

namespace tavrin {

class NumberBadge final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumberBadge)
public:
    NumberBadge(int number, bool highlighted, QWidget* parent = nullptr);

    int number() const { return m_number; }
    bool highlighted() const { return m_highlighted; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_number;
    bool m_highlighted;
};

} // namespace tavrin
