#pragma once

// A titled card of the tray panel: the title small and semibold in the secondary colour, the
// rows below it, all in a thin rounded outline.

#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class PanelCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelCard)
public:
    explicit PanelCard(const QString& title, QWidget* parent = nullptr);
    void add(QWidget* row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};

} // namespace tavrin
