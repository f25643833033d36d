#pragma once

// A filled circle of one colour: status dots of rows, badges and lines.

#include <QColor>
#include <QWidget>

namespace tavrin {

class Dot final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Dot)
public:
    Dot(const QColor& color, double diameter, QWidget* parent = nullptr);

    const QColor& color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    double m_diameter;
};

} // namespace tavrin
