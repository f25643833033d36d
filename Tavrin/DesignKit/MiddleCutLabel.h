#pragma once

// A text on one line, cut in the middle when it does not fit, so that both the start and the
// end of a long branch name or commit message stay visible. The whole text is its tooltip.

#include "Tavrin/DesignKit/TextStyle.h"

#include <QWidget>

namespace tavrin {

class MiddleCutLabel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MiddleCutLabel)
public:
    MiddleCutLabel(QString text, TextStyle style, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    // The new text is also the tooltip and the accessible name.
    void setText(const QString& text);
    // What is drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    TextStyle m_style;
};

} // namespace tavrin
