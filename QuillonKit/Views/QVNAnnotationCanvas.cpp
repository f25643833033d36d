/*
 * Collects freehand strokes from left-button drags and shows them over a fitted picture. A press
 * only remembers its point; moves go through dragTo, which extends the current stroke and draws
 * its newest segment into the buffer, and the release goes through endDrag, which files the stroke
 * and signals. The strokes are the source from which the buffer can be rebuilt, and paintEvent
 * merely stacks the two prepared images.
 */
#include "QuillonKit/Views/QVNAnnotationCanvas.h"

#include "QuillonKit/Views/QVNScreenshotAnnotationEditor.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

namespace tavrin::quillon {

namespace {

constexpr double lineWidth = 3.0;

QPen markPen()
{
    QPen pen(QColor(Qt::red), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    return pen;
}

} // namespace

QVNAnnotationCanvas::QVNAnnotationCanvas(QImage screenshot, QWidget* parent)
    : QWidget(parent), m_screenshot(std::move(screenshot))
{
    setObjectName(QStringLiteral("qvn_annotation_canvas"));
    setMinimumHeight(260);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt no longer clears the background with this set, so paintEvent has to fill the whole area
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRectF QVNAnnotationCanvas::screenshotRect() const
{
    const QSizeF imageSize = m_screenshot.size();
    const auto [factor, offset] = QVNScreenshotAnnotationEditor::fittedScale(QSizeF(size()), imageSize);
    return QRectF(offset, imageSize * factor);
}

void QVNAnnotationCanvas::rebuildBuffer()
{
    const qreal ratio = devicePixelRatioF();
    m_buffer = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    // Must precede the painter: at a ratio of 2 a 400×300 area gets 800×600 pixels, and the ratio
    // lets the strokes be drawn in area coordinates all the same.
    m_buffer.setDevicePixelRatio(ratio);
    m_buffer.fill(Qt::transparent);
    QPainter painter(&m_buffer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(markPen());
    for (const Stroke& stroke : m_strokes)
        if (stroke.size() >= 2)
            painter.drawPolyline(stroke.data(), int(stroke.size()));
    if (m_current && m_current->size() >= 2)
        painter.drawPolyline(m_current->data(), int(m_current->size()));
}

void QVNAnnotationCanvas::drawSegment(QPointF from, QPointF to)
{
    if (m_buffer.isNull())
        rebuildBuffer();
    QPainter painter(&m_buffer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(markPen());
    painter.drawLine(from, to);
    const double reach = lineWidth;
    // Repaints just the box around the new segment, widened because the pen reaches 1.5 to each
    // side and antialiasing a little further. A drag up or left gives a rectangle of negative
    // size, hence normalized().
    update(QRectF(from, to).normalized().adjusted(-reach, -reach, reach, reach).toAlignedRect());
}

void QVNAnnotationCanvas::dragTo(QPointF point)
{
    if (!m_current)
        m_current = Stroke{};
    m_current->push_back(point);
    if (m_current->size() >= 2)
        drawSegment((*m_current)[m_current->size() - 2], point);
    m_displaySize = QSizeF(size());
}

void QVNAnnotationCanvas::endDrag()
{
    if (m_current) {
        m_strokes.push_back(std::move(*m_current));
        m_current.reset();
        Q_EMIT strokesChanged();
    }
}

void QVNAnnotationCanvas::undo()
{
    if (m_strokes.empty())
        return;
    // Pixels cannot be taken back out of the buffer, so it is redrawn from the strokes that
    // remain; a stroke still being drawn is kept.
    m_strokes.pop_back();
    rebuildBuffer();
    update();
    Q_EMIT strokesChanged();
}

void QVNAnnotationCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_fitted.isNull())
        painter.drawImage(screenshotRect().topLeft(), m_fitted);
    if (!m_buffer.isNull())
        painter.drawImage(QPointF(0, 0), m_buffer);
}

void QVNAnnotationCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuildBuffer();
    // Scaled once per size: a smooth scale of a large picture on every frame would cost more
    // than all the marks.
    const QRectF fitted = screenshotRect();
    if (!m_screenshot.isNull() && !fitted.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        m_fitted = m_screenshot.scaled((fitted.size() * ratio).toSize(), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
        m_fitted.setDevicePixelRatio(ratio);
    }
}

void QVNAnnotationCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedAt = event->position();
    m_dragging = false;
}

void QVNAnnotationCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton))
        return;
    // A drag starts once the pointer has gone one point from where it was pressed.
    if (!m_dragging && QLineF(*m_pressedAt, event->position()).length() < 1.0)
        return;
    if (!m_dragging)
        dragTo(*m_pressedAt); // the line begins where the pointer went down
    m_dragging = true;
    dragTo(event->position());
}

void QVNAnnotationCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressedAt)
        return;
    // A click that never became a drag leaves no stroke and no signal.
    if (m_dragging)
        endDrag();
    m_pressedAt.reset();
    m_dragging = false;
}

} // namespace tavrin::quillon
