#pragma once

// One overlay symbol as a widget of a fixed size, for rows and captions; without a symbol (a
// name the set does not know) it keeps its room and paints nothing.

#include "QuillonKit/Views/Overlay/OverlayGlyph.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace tavrin::quillon {

class OverlayGlyphLabel final : public QWidget {
public:
    OverlayGlyphLabel(std::optional<OverlayGlyph> glyph, QColor colour, int size, QWidget* parent = nullptr);

    const std::optional<OverlayGlyph>& glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<OverlayGlyph> m_glyph;
    QColor m_colour;
};

} // namespace tavrin::quillon
