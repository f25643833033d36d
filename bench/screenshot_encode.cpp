// The report screenshot of a 2,880 x 1,800 window, offscreen: the kit grabs the window on the GUI
// thread and encodes the PNG on the I/O pool, while a 1 ms timer on the GUI thread measures the
// longest stall. The peer grabs the same window and saves the PNG with QImage::save on the GUI
// thread, under the same timer; best of three each, same clock.

#include "QuillonKit/Views/Screenshot.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/StallMeter.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace tavrin;

namespace {

// A window with enough detail that the encoder has work to do: text rows over a gradient.
class BusyWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(30, 60, 120));
        gradient.setColorAt(1, QColor(230, 200, 120));
        painter.fillRect(rect(), gradient);
        painter.setPen(Qt::white);
        for (int row = 0; row * 18 < height(); ++row)
            painter.drawText(10, row * 18 + 14, QStringLiteral("row %1 of the report window, with some text").arg(row));
    }
};

qint64 stallWhile(const std::function<void(std::function<void()>)>& work)
{
    bench::StallMeter meter;
    bool done = false;
    meter.start();
    QTimer::singleShot(20, [&] { work([&] { done = true; }); });
    bench::waitUntil([&] { return done; });
    // The tick that ends a stall comes after the work: keep the meter running until it has.
    bool settled = false;
    QTimer::singleShot(10, [&] { settled = true; });
    bench::waitUntil([&] { return settled; });
    return meter.stop();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::header(QStringLiteral("screenshot PNG of a 2880 x 1800 window, offscreen: the longest GUI stall while it is "
                                 "taken; peer: QImage::save on the GUI thread, same timer, best of three"));
    BusyWindow window;
    window.resize(2880, 1800);
    window.show();
    if (quillon::Screenshot::hostWindow() != &window)
        bench::fail(QStringLiteral("the window is not the host window"));

    qint64 best = -1;
    qint64 bytes = 0;
    for (int run = 0; run < bench::sized(3, 1); ++run) {
        const qint64 stall = stallWhile([&](std::function<void()> finished) {
            [](std::function<void()> end, qint64* size) -> QCoro::Task<> {
                auto capture = quillon::Screenshot::capturePNG(false);
                const std::optional<QByteArray> png = co_await capture;
                *size = png ? png->size() : 0;
                end();
            }(finished, &bytes);
        });
        best = best < 0 ? stall : std::min(best, stall);
    }
    if (bytes == 0)
        bench::fail(QStringLiteral("no PNG came back"));

    qint64 peerBest = -1;
    for (int run = 0; run < bench::sized(3, 1); ++run) {
        const qint64 stall = stallWhile([&](std::function<void()> finished) {
            const QImage image = window.grab().toImage();
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            if (png.isEmpty())
                bench::fail(QStringLiteral("the peer wrote no PNG"));
            finished();
        });
        peerBest = peerBest < 0 ? stall : std::min(peerBest, stall);
    }
    bench::report(QStringLiteral("longest GUI stall while the screenshot is encoded"), best / 1000.0, peerBest / 1000.0,
                  QStringLiteral("QImage::save on the GUI thread"),
                  bench::Aim::reference(QStringLiteral("the grab alone on the GUI thread")));
    return 0;
}
