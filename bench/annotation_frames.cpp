// The annotation editor's drawing area while a tester draws 20,000 points in 40 strokes over a
// 2,000 x 1,400 screenshot shown at 1,000 x 700, offscreen: each frame is one new point and the
// whole area painted into an image, timed one by one; the longest frame counts. The peer paints
// the same frames with bare QPainter calls: the same fitted screenshot, then every stroke drawn
// whole each frame with the same pen, timed at every 250th point, same clock.

#include "QuillonKit/Views/QVNAnnotationCanvas.h"
#include "bench/support/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cmath>

using namespace tavrin;

namespace {

const int strokeCount = tavrin::bench::sized(40, 4);
const int pointsPerStroke = tavrin::bench::sized(500, 100);
const QSize area(1000, 700);

QPointF pointAt(int stroke, int index)
{
    const double t = index / double(pointsPerStroke) * 6.28318;
    return QPointF(500 + 420 * std::sin(3 * t + stroke * 0.3), 350 + 300 * std::cos(2 * t + stroke * 0.17));
}

QImage screenshot()
{
    QImage image(2000, 1400, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int band = 0; band < 14; ++band)
        painter.fillRect(0, band * 100, 2000, 100, QColor::fromHsv(band * 25, 60, 230));
    return image;
}

double seconds(QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::header(QStringLiteral("annotation: %1 points in %2 strokes, a frame per point at %3 x %4 offscreen, the "
                                 "longest frame; peer: the same fitted picture and every stroke drawn whole each "
                                 "frame with QPainter, same clock")
                      .arg(strokeCount * pointsPerStroke)
                      .arg(strokeCount)
                      .arg(area.width())
                      .arg(area.height()));
    const QImage picture = screenshot();
    quillon::QVNAnnotationCanvas canvas(picture);
    canvas.resize(area);
    canvas.show();
    QImage frame(area, QImage::Format_ARGB32_Premultiplied);
    double longest = 0;
    QElapsedTimer clock;
    for (int stroke = 0; stroke < strokeCount; ++stroke) {
        for (int index = 0; index < pointsPerStroke; ++index) {
            clock.start();
            canvas.dragTo(pointAt(stroke, index));
            canvas.render(&frame);
            longest = std::max(longest, seconds(clock));
        }
        canvas.endDrag();
    }
    if (!(frame.pixelColor(pointAt(0, 0).toPoint()).red() > 200))
        bench::fail(QStringLiteral("the first mark is not in the last frame"));

    const QImage fitted = picture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QPen pen(QColor(Qt::red), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    std::vector<std::vector<QPointF>> strokes;
    double peerLongest = 0;
    for (int stroke = 0; stroke < strokeCount; ++stroke) {
        strokes.emplace_back();
        for (int index = 0; index < pointsPerStroke; ++index) {
            strokes.back().push_back(pointAt(stroke, index));
            if ((stroke * pointsPerStroke + index + 1) % 250 != 0)
                continue;
            clock.start();
            QPainter painter(&frame);
            painter.fillRect(frame.rect(), Qt::lightGray);
            painter.drawImage(QPointF((area.width() - fitted.width()) / 2.0, (area.height() - fitted.height()) / 2.0),
                              fitted);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(pen);
            for (const auto& drawn : strokes)
                painter.drawPolyline(drawn.data(), int(drawn.size()));
            painter.end();
            peerLongest = std::max(peerLongest, seconds(clock));
        }
    }
    bench::report(QStringLiteral("longest annotation frame"), longest, peerLongest,
                  QStringLiteral("every stroke redrawn each frame"),
                  bench::Aim::reference(QStringLiteral("under 0.016 s")));
    return 0;
}
