#pragma once

// A plain button around any content: the whole rectangle takes the click, and a soft
// highlight shows under the pointer, reaching `inset` points beyond the content.

#include <QAbstractButton>

namespace tavrin {

class HoverButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HoverButton)
public:
    // The button takes `content` as its child.
    HoverButton(QWidget* content, int inset, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content;
    int m_inset;
};

} // namespace tavrin
