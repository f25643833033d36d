#pragma once

// A quiet box that sets explanations apart from the controls around it: its content in a
// column, 4 points apart and padded by 10, on a rounded, faintly filled background.

#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class InfoBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoBox)
public:
    explicit InfoBox(QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};

} // namespace tavrin
