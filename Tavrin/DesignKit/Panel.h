#pragma once

// A panel: its content in a column on a rounded background. Framed: 12 points apart with 16
// of padding, a soft background and a hairline border. Quiet: the look of an explanation set
// apart from the controls around it, 4 points apart with 10 of padding, faintly filled.

#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class Panel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Panel)
public:
    enum class Look { framed, quiet };

    explicit Panel(QWidget* parent = nullptr);
    explicit Panel(Look look, QWidget* parent = nullptr);

    // Appends a widget to the panel's column.
    void add(QWidget* widget);
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
    QVBoxLayout* m_column;
};

} // namespace tavrin
