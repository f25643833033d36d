#pragma once

// A paragraph of explanation: size 14, the text colour at 85 %, wrapping to as many lines as
// it needs, selectable.

#include <QLabel>

namespace tavrin {

class ProseLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProseLabel)

public:
    explicit ProseLabel(const QString& text, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void applyStyle();
};

} // namespace tavrin
