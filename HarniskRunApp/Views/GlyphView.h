#pragma once

// A fixed-size picture drawn by a glyph painter, which can be moved up or down inside its box
// (the friendly screen's bobbing symbol).

#include <QWidget>

#include <functional>

namespace tavrin::runapp {

class GlyphView final : public QWidget {
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter& painter, const QRectF& box)>;

    // `glyphSize`: the glyph's box; `bobRoom`: room above it for the vertical offset.
    GlyphView(QSize glyphSize, int bobRoom, Painter painter, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(GlyphView)

    double verticalOffset() const { return m_offset; }
    // Negative: up.
    void setVerticalOffset(double offset);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QSize m_glyphSize;
    const int m_bobRoom;
    const Painter m_painter;
    double m_offset = 0;
};

} // namespace tavrin::runapp
