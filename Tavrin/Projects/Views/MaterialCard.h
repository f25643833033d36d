#pragma once

// A card on the window's material with a hairline outline (radius 20) or on a tinted fill
// with a tinted outline: the banners and calls to action of the report. Its content is one
// column with the given padding and spacing.

#include <QColor>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavrin {

class MaterialCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MaterialCard)
public:
    struct Look {
        double radius = 20;
        // Absent: the window's material with a quaternary hairline.
        std::optional<QColor> tint;
        double fillOpacity = 0;
        double strokeOpacity = 0;
        double strokeWidth = 1;
    };

    MaterialCard(Look look, int padding, int spacing, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    void setTint(const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
    QVBoxLayout* m_column;
};

} // namespace tavrin
