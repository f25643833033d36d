#pragma once

// A small editor in which the tester circles the problem on a screenshot with freehand red
// lines, then takes the marked picture or cancels. The marks are burned into a new PNG only on
// confirmation, mapped from the drawing area back onto the picture and as thick there as they
// looked on screen. Keeps nothing beyond its own life. GUI thread only.

#include <QByteArray>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <vector>

class QPushButton;

namespace tavrin::quillon {

class QVNAnnotationCanvas;

class QVNScreenshotAnnotationEditor final : public QWidget {
    Q_OBJECT

public:
    struct Placement {
        double factor = 1;
        QPointF offset;
    };

    explicit QVNScreenshotAnnotationEditor(QByteArray screenshotPNG, QWidget* parent = nullptr);

    QVNAnnotationCanvas* canvas() const { return m_canvas; }
    // The PNG `done` hands over: the input itself without a finished stroke or when anything fails.
    QByteArray composited() const;

    // How an image sits in an area when fitted with its aspect kept: scale and letterbox margin;
    // 1 and no margin when either size is empty.
    static Placement fittedScale(QSizeF displaySize, QSizeF imageSize);
    // The marks (area coordinates, an area of `displaySize`) burned into `png`.
    static QByteArray composite(const QByteArray& png, const std::vector<std::vector<QPointF>>& strokes,
                                QSizeF displaySize);

Q_SIGNALS:
    void done(const QByteArray& png);
    void cancelled();

private:
    QByteArray m_screenshotPNG;
    QVNAnnotationCanvas* m_canvas = nullptr;
    QPushButton* m_undo = nullptr;
};

} // namespace tavrin::quillon
