#pragma once

// One symbol of the icon table as a widget: a square of `side` points (at scale 1, or plain),
// in a fixed colour or a hierarchical style, optionally turned about its centre.

#include "Tavrin/DesignKit/KitLabel.h"

#include <QWidget>

#include <optional>

namespace tavrin {

class SymbolIcon final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SymbolIcon)
public:
    // `scaled`: the side follows the interface text size; otherwise it stays plain.
    explicit SymbolIcon(const QString& symbol, double side, bool scaled = true, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    void setColor(const QColor& color);
    void setTone(KitLabel::Tone tone);
    // Degrees, clockwise.
    void setRotation(double degrees);
    double rotation() const { return m_rotation; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int side() const;
    QColor drawnColor() const;

    QString m_symbol;
    double m_side;
    bool m_scaled;
    std::optional<QColor> m_color;
    KitLabel::Tone m_tone = KitLabel::Tone::primary;
    double m_rotation = 0;
};

} // namespace tavrin
