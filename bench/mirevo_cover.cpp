// A 4000 × 3000 photo shrunk to a 1536-pixel cover and written as JPEG, as the idea sender
// stores every picture, against ImageMagick's `convert -resize 1536x1536` on the same file
// (aim: at most 1.5 × the peer). Both decode the PNG, scale and encode at quality 85; the
// system's figure is the work the sender hands to the I/O pool, off the GUI thread.

#include "Tavrin/Ideas/MirevoImage.h"
#include "bench/support/BenchSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>

using namespace tavrin;

namespace {

// A photo-like picture: smooth light with fine grain, so that neither coder gets it cheap; the
// quick mode's is still larger than the cover.
QImage photo()
{
    QImage image(bench::sized(4000, 2000), bench::sized(3000, 1500), QImage::Format_RGB32);
    QRandomGenerator grain(1536);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(grain.bounded(24));
            line[x] = qRgb((x * 255 / image.width() + noise) % 256, (y * 255 / image.height() + noise) % 256,
                           (x + y + noise) % 256);
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::header(QStringLiteral("Cover picture: 4000x3000 PNG to a 1536 px JPEG"));
    if (bench::shellOutput(QStringLiteral("command -v convert || true")).trimmed().isEmpty())
        bench::peerMissing(QStringLiteral("ImageMagick's convert is not installed (scripts/install-deps installs it)"));
    const QString folder = bench::scratchDir();
    const QString source = folder + QStringLiteral("/photo.png");
    if (!photo().save(source, "PNG"))
        bench::fail(QStringLiteral("the photo could not be written"));
    const std::optional<QByteArray> cover = MirevoImage::jpegOfFile(source);
    if (!cover || QImage::fromData(*cover).size() != QSize(1536, 1152))
        bench::fail(QStringLiteral("the cover did not come out 1536x1152"));
    const double system = bench::timeBest(3, [&] { (void)MirevoImage::jpegOfFile(source); });
    const QString out = folder + QStringLiteral("/peer.jpg");
    const double peer = bench::timeShellWork(
        3, QStringLiteral("convert '%1' -resize 1536x1536 -quality 85 '%2'").arg(source, out),
        QStringLiteral("convert -version > /dev/null"));
    if (QImage(out).size() != QSize(1536, 1152))
        bench::fail(QStringLiteral("the peer's cover did not come out 1536x1152"));
    bench::report(QStringLiteral("shrink and encode"), system, peer, QStringLiteral("convert -resize 1536x1536"),
                  bench::Aim::ratioAtMost(1.5));
    return 0;
}
