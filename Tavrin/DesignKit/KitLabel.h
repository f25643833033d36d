#pragma once

// A label whose font is given in the design kit's terms (design points at scale 1, which are
// logical pixels, or a text style) and which takes the interface text size of its window root,
// again whenever it changes. Its colour is a fixed colour or one of the hierarchical styles of
// its palette, made no fainter than reads on its window in any desktop theme. (The interface
// fonts draw digits of equal width already, so figures need no font feature of their own.)

#include "Tavrin/DesignKit/FontDesign.h"
#include "Tavrin/DesignKit/TextStyle.h"

#include <QLabel>

#include <optional>
#include <variant>

namespace tavrin {

class KitLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KitLabel)
public:
    enum class Tone { primary, secondary, tertiary };

    explicit KitLabel(const QString& text = {}, QWidget* parent = nullptr);

    // Design points (logical pixels) at scale 1, with weight and design.
    KitLabel& points(double size, QFont::Weight weight = QFont::Normal, FontDesign design = FontDesign::standard);
    // A text style, with a weight of its own when given.
    KitLabel& style(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);
    KitLabel& tone(Tone tone, double opacity = 1.0);
    KitLabel& color(const QColor& color);
    // Wraps onto as many lines as the text needs.
    KitLabel& wrapping(bool on = true);
    // At most this many lines, the last one cut with an ellipsis (0: no limit).
    KitLabel& maxLines(int lines);
    // The line limit; 0 without one.
    int lineLimit() const { return m_maxLines; }

    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyFont();
    void applyColor();
    // The lines of the text laid out at `width`, at most m_maxLines of them.
    int limitedHeight(int width) const;

    std::variant<double, TextStyle> m_size = 13.0;
    QFont::Weight m_weight = QFont::Normal;
    std::optional<QFont::Weight> m_styleWeight;
    FontDesign m_design = FontDesign::standard;
    Tone m_tone = Tone::primary;
    double m_opacity = 1.0;
    std::optional<QColor> m_color;
    int m_maxLines = 0;
    // The text size the font was made for.
    double m_fontScale = 1.0;
    bool m_applyingColor = false;
};

} // namespace tavrin
