#pragma once

// A row's mark in its 16 × 16 frame with 1 point above it, so that titles line up whether a
// row has a mark or not; an absent mark leaves the frame empty.

#include "Tavrin/DesignKit/RowMark.h"

#include <QWidget>

#include <optional>

namespace tavrin {

class VerdictGlyph;

class RowMarkView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowMarkView)
public:
    explicit RowMarkView(std::optional<RowMark> mark, QWidget* parent = nullptr);

    const std::optional<RowMark>& mark() const { return m_mark; }
    void setMark(std::optional<RowMark> mark);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<RowMark> m_mark;
    VerdictGlyph* m_glyph;
};

} // namespace tavrin
