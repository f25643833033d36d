#pragma once

// The round tester button over the host window: a ladybug (a cross while the menu is open) on
// the overlay's red, the unread badge at its top right and the cached-crash badge at its bottom
// right. A click (or the keyboard, or click()) taps, a press held half a second without moving asks for a spoken
// report, and a press moved 4 points drags it. The widget is larger than the circle so the badges fit; its centre is
// the circle's centre.

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace tavrin::quillon {

class QVNFeedbackOverlayModel;

class QVNOverlayButton final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int side = 80;
    static constexpr int circle = 56;

    QVNOverlayButton(QVNFeedbackOverlayModel& model, QWidget* host);
    // Follows the model: look, texts and badges.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

Q_SIGNALS:
    // The button's spot changed during or after a drag.
    void moved();

private:
    QRectF reach() const;
    QPointF translation(QMouseEvent* event) const;
    void longPressed();

    QVNFeedbackOverlayModel& m_model;
    QTimer* m_longPress;
    std::optional<QPointF> m_pressGlobal;
    bool m_dragging = false;
    bool m_longPressFired = false;
};

} // namespace tavrin::quillon
