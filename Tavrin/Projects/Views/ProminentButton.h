#pragma once

// The filled accent button of the report's calls to action (a large, bordered prominent
// button): white text on the accent colour, dimmed while disabled.

#include <QPushButton>

namespace tavrin {

class ProminentButton final : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProminentButton)
public:
    explicit ProminentButton(const QString& text, QWidget* parent = nullptr);

private:
    void applyLook();
};

} // namespace tavrin
