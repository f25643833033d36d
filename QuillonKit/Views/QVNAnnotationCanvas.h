#pragma once

// The drawing area of the annotation editor: the screenshot fitted into it with its aspect kept,
// and the tester's freehand red marks over it. Marks are drawn once into a back buffer as the
// pointer moves, so a frame costs the same however many points were drawn; only an undo or a
// new size redraws them all, once. Points are in the area's own coordinates. GUI thread only.

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <optional>
#include <vector>

namespace tavrin::quillon {

class QVNAnnotationCanvas final : public QWidget {
    Q_OBJECT

public:
    using Stroke = std::vector<QPointF>;

    explicit QVNAnnotationCanvas(QImage screenshot, QWidget* parent = nullptr);

    const std::vector<Stroke>& strokes() const { return m_strokes; }
    const std::optional<Stroke>& current() const { return m_current; }
    // The area's size when a drag last moved; what the marks are mapped back with.
    QSizeF displaySize() const { return m_displaySize; }
    void undo();

    // The steps of a drag, as the mouse handlers take them.
    void dragTo(QPointF point);
    void endDrag();

Q_SIGNALS:
    void strokesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuildBuffer();
    void drawSegment(QPointF from, QPointF to);
    QRectF screenshotRect() const;

    QImage m_screenshot;
    QImage m_fitted; // the screenshot at the area's size
    QImage m_buffer; // the marks, at the display's pixel density
    std::vector<Stroke> m_strokes;
    std::optional<Stroke> m_current;
    QSizeF m_displaySize;
    std::optional<QPointF> m_pressedAt;
    bool m_dragging = false;
};

} // namespace tavrin::quillon
