#include "keypad-helper/Tastrel/LanczosResize.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tavrin::keypad {

namespace {

constexpr double window = 3.0;
constexpr int channels = 4;

double sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    const double a = x * std::numbers::pi;
    return std::sin(a) / a;
}

double lanczos3(double x)
{
    return std::abs(x) < window ? sinc(x) * sinc(x / window) : 0.0;
}

// The source pixels and their normalised weights for one target pixel.
struct Taps {
    int first = 0;
    std::vector<double> weights;
};

// The taps of every target pixel when `from` pixels become `to`.
std::vector<Taps> tapsFor(int from, int to)
{
    const double ratio = double(from) / double(to);
    const double scale = std::max(ratio, 1.0);
    const double support = window * scale;
    std::vector<Taps> all(static_cast<std::size_t>(to));
    for (int target = 0; target < to; ++target) {
        const double centre = (target + 0.5) * ratio;
        const int left = std::clamp(int(std::floor(centre - support)), 0, from - 1);
        const int right = std::clamp(int(std::ceil(centre + support)), left + 1, from);
        Taps& taps = all[std::size_t(target)];
        taps.first = left;
        double sum = 0.0;
        for (int source = left; source < right; ++source) {
            const double weight = lanczos3((source + 0.5 - centre) / scale);
            taps.weights.push_back(weight);
            sum += weight;
        }
        for (double& weight : taps.weights)
            weight /= sum;
    }
    return all;
}

// Filters `lines` lines of `from` pixels into `to` pixels each; the steps say how far apart
// (in values) neighbouring pixels and neighbouring lines lie in each buffer.
void filterLines(const std::vector<double>& in, std::vector<double>& out, int lines, int from, int to,
                 std::size_t pixelStep, std::size_t lineStep, std::size_t outPixelStep, std::size_t outLineStep)
{
    const std::vector<Taps> taps = tapsFor(from, to);
    for (int line = 0; line < lines; ++line) {
        for (int target = 0; target < to; ++target) {
            const Taps& tap = taps[std::size_t(target)];
            for (int c = 0; c < channels; ++c) {
                double value = 0.0;
                for (std::size_t k = 0; k < tap.weights.size(); ++k)
                    value += tap.weights[k]
                        * in[std::size_t(line) * lineStep + std::size_t(tap.first + int(k)) * pixelStep
                             + std::size_t(c)];
                out[std::size_t(line) * outLineStep + std::size_t(target) * outPixelStep + std::size_t(c)] = value;
            }
        }
    }
}

} // namespace

QImage lanczosResize(const QImage& picture, int width, int height)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGBA8888);
    const int w = source.width();
    const int h = source.height();
    QImage result(width, height, QImage::Format_RGBA8888);
    if (w == 0 || h == 0 || result.isNull())
        return {};

    std::vector<double> pixels(std::size_t(w) * std::size_t(h) * channels);
    for (int y = 0; y < h; ++y) {
        const uchar* row = source.constScanLine(y);
        std::copy(row, row + std::size_t(w) * channels, pixels.begin() + std::ptrdiff_t(std::size_t(y) * w * channels));
    }
    // Rows: h lines of w pixels become h lines of `width`.
    std::vector<double> rows(std::size_t(width) * std::size_t(h) * channels);
    filterLines(pixels, rows, h, w, width, channels, std::size_t(w) * channels, channels,
                std::size_t(width) * channels);
    // Columns: `width` lines of h pixels become `width` lines of `height`.
    std::vector<double> columns(std::size_t(width) * std::size_t(height) * channels);
    filterLines(rows, columns, width, h, height, std::size_t(width) * channels, channels, std::size_t(width) * channels,
                channels);

    for (int y = 0; y < height; ++y) {
        uchar* row = result.scanLine(y);
        for (int i = 0; i < width * channels; ++i)
            row[i] = uchar(std::clamp(
                std::lround(columns[std::size_t(y) * std::size_t(width) * channels + std::size_t(i)]), 0L, 255L));
    }
    return result;
}

} // namespace tavrin::keypad
