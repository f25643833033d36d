#pragma once

// A thumbnail of an image file's bytes, scaled to fit its size with the aspect kept; empty when
// the bytes are no picture.

#include <QByteArray>
#include <QImage>
#include <QWidget>

namespace tavrin::quillon {

class QVNImage final : public QWidget {
    Q_OBJECT

public:
    explicit QVNImage(const QByteArray& png, QWidget* parent = nullptr);
    bool hasPicture() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace tavrin::quillon
