#pragma once

// The retry button of the friendly and illustrated screens: the clockwise arrow and a text in
// white, padded 32 by 14, on a capsule filled with a horizontal gradient.

#include <QAbstractButton>
#include <QColor>

namespace tavrin::runapp {

class CapsuleButton final : public QAbstractButton {
    Q_OBJECT

public:
    CapsuleButton(const QString& text, const QFont& font, QColor leading, QColor trailing, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(CapsuleButton)

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int glyphSize() const;

    const QColor m_leading;
    const QColor m_trailing;
};

} // namespace tavrin::runapp
