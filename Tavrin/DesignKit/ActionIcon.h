#pragma once

// A small square button that shows only a symbol; its tip is both tooltip and accessible name.

#include <QAbstractButton>

namespace tavrin {

class ActionIcon final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActionIcon)
public:
    ActionIcon(const QString& icon, const QString& tip, bool disabled, QWidget* parent = nullptr);

    const QString& icon() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
};

} // namespace tavrin
