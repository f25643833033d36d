#pragma once

// Passes a click on a widget (a button's text set beside it, wrapped) on to the button, as a
// click on the button's own text would.

#include <QObject>

class QAbstractButton;

namespace tavrin {

class ClickThrough final : public QObject {
    Q_DISABLE_COPY_MOVE(ClickThrough)
public:
    // Watches `source` for as long as it lives.
    explicit ClickThrough(QWidget* source, QAbstractButton* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* m_target;
};

} // namespace tavrin
