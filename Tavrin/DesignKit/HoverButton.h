#pragma once

// A plain button around any content: the whole rectangle takes the click, and under the
// pointer a soft highlight (the primary colour at 8 %) shows, reaching `inset` points beyond
// the content, or, for a card that is itself a tile, the whole is lifted a little in brightness.

#include <QAbstractButton>

namespace tavrin {

class BrightnessLift;

class HoverButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HoverButton)
public:
    // plain: the click and the pointing hand alone, for a line that shows no hover.
    enum class Look { highlight, lift, plain };
    static constexpr double liftAmount = 0.04;

    // The button takes `content` as its child.
    HoverButton(QWidget* content, int inset, QWidget* parent = nullptr);
    HoverButton(QWidget* content, Look look, QWidget* parent = nullptr);

    Look look() const { return m_look; }
    // Whether the pointer's look shows now.
    bool hoverShown() const;

    QWidget* content() const { return m_content; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QWidget* m_content;
    int m_inset;
    Look m_look = Look::highlight;
    BrightnessLift* m_lift = nullptr;
};

} // namespace tavrin
