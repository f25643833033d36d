#pragma once

// The plain window behind the tray panel's preview: it paints the window background over its
// whole area, so the panel shows as it does over the desktop.

#include <QWidget>

namespace tavrin {

class PanelBackdrop final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelBackdrop)
public:
    explicit PanelBackdrop(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrin
