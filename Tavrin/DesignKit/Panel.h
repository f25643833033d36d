#pragma once

// A framed panel: its content in a column (12 points apart) with 16 points of padding, on a
// soft rounded background with a hairline border.

#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class Panel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Panel)
public:
    explicit Panel(QWidget* parent = nullptr);

    // Appends a widget to the panel's column.
    void add(QWidget* widget);
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};

} // namespace tavrin
