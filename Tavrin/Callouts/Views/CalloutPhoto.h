#pragma once

// A callout's photo on its page: scaled to fit the column's width and at most 320 points high,
// its corners rounded, so a phone's large picture never pushes the page sideways.

#include <QImage>
#include <QWidget>

namespace tavrin {

class CalloutPhoto final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutPhoto)

public:
    static constexpr int maxHeight = 320;

    explicit CalloutPhoto(QImage image, QWidget* parent = nullptr);

    // The size the picture is drawn at within `width`.
    QSize shownSize(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace tavrin
