#pragma once

// A small text button drawn like a link: accent-coloured text without a frame, at a point size
// of the scaled font.

#include <QPushButton>

namespace tavrin {

class LinkButton final : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkButton)
public:
    explicit LinkButton(const QString& text, double points = 12, QWidget* parent = nullptr);

private:
    void applyLook();

    double m_points;
};

} // namespace tavrin
