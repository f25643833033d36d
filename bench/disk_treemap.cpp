// The treemap of 10,000 entries laid out (squarified) and painted into an image of the page's
// size, against a plain slice-and-dice layout of the same weights painted the same way.

#include "Tavrin/Disk/Squarify.h"
#include "Tavrin/Disk/Views/DiskTreemap.h"
#include "bench/support/BenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <random>

namespace {

const int entries = tavrin::bench::sized(10'000, 1000);
const int repeats = tavrin::bench::sized(20, 1);

// As the treemap paints: each tile inset by 1.5 in its colour.
void paint(std::vector<QRectF> rects, QImage& image)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    std::vector<QColor> fills;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        rects[i].adjust(1.5, 1.5, -1.5, -1.5);
        rects[i].setWidth(std::max(0.0, rects[i].width()));
        rects[i].setHeight(std::max(0.0, rects[i].height()));
        fills.push_back(QColor::fromHsv(int(i * 37) % 360, 180, 220));
    }
    tavrin::DiskTreemap::paintShapes(painter, rects, fills);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::header(
        QStringLiteral("disk_treemap: %1 weights squarified into 800 x 280 and painted as rounded tiles, "
                       "against the same weights laid side by side (slice and dice) and painted the same way; "
                       "best of %2")
            .arg(entries)
            .arg(repeats));
    std::mt19937 random(7);
    std::lognormal_distribution<double> sizes(18, 2);
    std::vector<double> weights;
    for (int i = 0; i < entries; ++i)
        weights.push_back(sizes(random));
    const QRectF area(0, 0, 800, 280);
    QImage image(800, 280, QImage::Format_ARGB32_Premultiplied);
    std::vector<QRectF> tiles;
    const double system = bench::timeBest(repeats, [&] {
        image.fill(Qt::transparent);
        tiles = squarify::layout(weights, area);
        paint(tiles, image);
    });
    double covered = 0;
    for (const QRectF& tile : tiles)
        covered += tile.width() * tile.height();
    if (tiles.size() != weights.size() || std::abs(covered - area.width() * area.height()) > 1)
        bench::fail(QStringLiteral("the tiles cover %1 of %2").arg(covered).arg(area.width() * area.height()));
    const double peer = bench::timeBest(repeats, [&] {
        image.fill(Qt::transparent);
        double total = 0;
        for (const double weight : weights)
            total += weight;
        std::vector<QRectF> strips;
        double x = 0;
        for (const double weight : weights) {
            const double width = weight / total * area.width();
            strips.emplace_back(x, 0, width, area.height());
            x += width;
        }
        paint(strips, image);
    });
    bench::report(QStringLiteral("disk_treemap (10,000 entries)"), system, peer,
                  QStringLiteral("slice-and-dice layout painted the same way"), QStringLiteral("system under 16 ms"));
    return 0;
}
