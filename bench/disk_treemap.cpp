// The treemap of 10,000 entries laid out (squarified) and painted into an image of the page's
// size, against the same tiles made the plain way: the squarified layout as first described
// (each candidate row's worst ratio computed over the whole row again) and every tile painted
// with QPainter's own rounded rectangle.

#include "Tavrin/Disk/Squarify.h"
#include "Tavrin/Disk/Views/DiskTreemap.h"
#include "bench/support/BenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <numeric>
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

// The worst aspect ratio of the row's areas laid along `side`, from the row itself.
double worstOf(const std::vector<double>& row, double side)
{
    const double sum = std::accumulate(row.begin(), row.end(), 0.0);
    const auto [smallest, largest] = std::minmax_element(row.begin(), row.end());
    if (sum <= 0 || *smallest <= 0)
        return std::numeric_limits<double>::infinity();
    return std::max(side * side * *largest / (sum * sum), sum * sum / (side * side * *smallest));
}

// Lays the row's areas along the shorter side of `free` and takes their room off it.
void layRow(const std::vector<double>& row, QRectF& free, std::vector<QRectF>& tiles)
{
    const double sum = std::accumulate(row.begin(), row.end(), 0.0);
    const bool across = free.width() >= free.height();
    const double thickness = sum / (across ? free.height() : free.width());
    double along = across ? free.top() : free.left();
    for (const double area : row) {
        const double length = area / thickness;
        tiles.push_back(across ? QRectF(free.left(), along, thickness, length)
                               : QRectF(along, free.top(), length, thickness));
        along += length;
    }
    free = across ? QRectF(free.left() + thickness, free.top(), std::max(0.0, free.width() - thickness), free.height())
                  : QRectF(free.left(), free.top() + thickness, free.width(), std::max(0.0, free.height() - thickness));
}

// The squarified layout as first described: areas largest first, a row grows while its worst
// ratio does not get worse.
std::vector<QRectF> textbookSquarify(std::vector<double> weights, const QRectF& area)
{
    std::sort(weights.begin(), weights.end(), std::greater<>());
    const double scale = area.width() * area.height() / std::accumulate(weights.begin(), weights.end(), 0.0);
    std::vector<QRectF> tiles;
    std::vector<double> row;
    QRectF free = area;
    for (const double weight : weights) {
        const double side = std::min(free.width(), free.height());
        std::vector<double> grown = row;
        grown.push_back(weight * scale);
        if (!row.empty() && worstOf(grown, side) > worstOf(row, side)) {
            layRow(row, free, tiles);
            row.clear();
        }
        row.push_back(weight * scale);
    }
    layRow(row, free, tiles);
    return tiles;
}

// Each tile inset by 1.5, a rounded rectangle in its colour; one the inset leaves empty is not drawn.
void paintPlainly(const std::vector<QRectF>& tiles, QImage& image)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const QRectF inset = tiles[i].adjusted(1.5, 1.5, -1.5, -1.5);
        if (inset.isEmpty())
            continue;
        painter.setBrush(QColor::fromHsv(int(i * 37) % 360, 180, 220));
        painter.drawRoundedRect(inset, 5, 5);
    }
}

double coveredArea(const std::vector<QRectF>& tiles)
{
    double covered = 0;
    for (const QRectF& tile : tiles)
        covered += tile.width() * tile.height();
    return covered;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::header(QStringLiteral("disk_treemap: %1 weights squarified into 800 x 280 and painted as rounded tiles, "
                                 "against the same weights squarified as first described and every tile painted with "
                                 "QPainter::drawRoundedRect; best of %2")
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
    const double whole = area.width() * area.height();
    if (tiles.size() != weights.size() || std::abs(coveredArea(tiles) - whole) > 1)
        bench::fail(QStringLiteral("the tiles cover %1 of %2").arg(coveredArea(tiles)).arg(whole));
    std::vector<QRectF> peerTiles;
    const double peer = bench::timeBest(repeats, [&] {
        image.fill(Qt::transparent);
        peerTiles = textbookSquarify(weights, area);
        paintPlainly(peerTiles, image);
    });
    if (peerTiles.size() != weights.size() || std::abs(coveredArea(peerTiles) - whole) > 1)
        bench::fail(QStringLiteral("the peer's tiles cover %1 of %2").arg(coveredArea(peerTiles)).arg(whole));
    bench::report(QStringLiteral("disk_treemap (%1 entries)").arg(entries), system, peer,
                  QStringLiteral("squarified as first described, QPainter's rounded rectangles"),
                  bench::Aim::reference(QStringLiteral("system under 16 ms")));
    return 0;
}
