#pragma once

// The frame a detail page stands in: padded 56 left and right, 18 above and 40 below, at most
// 760 wide, at the column's leading edge. In a column too narrow for the page's own minimum and
// the full padding, the side padding gives way first (down to 16), so the page is not pushed
// into sideways scrolling while there is padding left to take.

#include <QWidget>

class QHBoxLayout;

namespace tavrin {

class PageFrame final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageFrame)
public:
    static constexpr int sidePadding = 56;
    static constexpr int narrowestSide = 16;
    static constexpr int topPadding = 18;
    static constexpr int bottomPadding = 40;
    static constexpr int widestPage = 760;

    explicit PageFrame(QWidget* page, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The side padding at a frame width, for a page that needs `pageMinimum`.
    static int sideAt(int width, int pageMinimum);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_page;
    QHBoxLayout* m_row;
};

} // namespace tavrin
