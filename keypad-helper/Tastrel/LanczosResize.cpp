/*
 * Converts the picture to 8-bit RGBA, then filters it in two passes: the first turns each source
 * row into a row of doubles at the target width, the second combines those rows into the target
 * height and rounds to bytes. Both passes take their weights from the same function, so the two
 * axes follow identical rules. Nothing is rounded or clamped between the passes, so values below 0
 * or above 255 survive until the last step.
 */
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
    // The limit at zero: the quotient below would be 0/0, and one NaN weight would spoil the whole
    // sum.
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
    // Shrinking 200 pixels to 100 gives ratio 2 and a support of 6 source pixels on either side;
    // enlarging 100 to 200 gives ratio 0.5, but the scale stays 1 and the support 3.
    const double scale = std::max(ratio, 1.0);
    const double support = window * scale;
    std::vector<Taps> all(static_cast<std::size_t>(to));
    for (int target = 0; target < to; ++target) {
        // Pixel centres lie at half positions: at ratio 2, target 0 is centred on 1.0, midway
        // between source centres 0.5 and 1.5.
        const double centre = (target + 0.5) * ratio;
        const int left = std::clamp(int(std::floor(centre - support)), 0, from - 1);
        // At the picture's edge the range is cut, not padded, yet it keeps at least one pixel
        // because left is at most from - 1.
        const int right = std::clamp(int(std::ceil(centre + support)), left + 1, from);
        Taps& taps = all[std::size_t(target)];
        taps.first = left;
        double sum = 0.0;
        for (int source = left; source < right; ++source) {
            const double weight = lanczos3((source + 0.5 - centre) / scale);
            taps.weights.push_back(weight);
            sum += weight;
        }
        // Weights that add up to 1 keep a flat colour unchanged, also at the edges where the range
        // was cut.
        for (double& weight : taps.weights)
            weight /= sum;
    }
    return all;
}

// Rows first, straight from the picture's scan lines: only the narrow intermediate (the target
// width by the source height) is held as floating point, whatever the picture's size.
std::vector<double> filteredRows(const QImage& source, int width)
{
    const int h = source.height();
    const std::vector<Taps> taps = tapsFor(source.width(), width);
    std::vector<double> rows(std::size_t(width) * std::size_t(h) * channels);
    for (int y = 0; y < h; ++y) {
        const uchar* line = source.constScanLine(y);
        double* out = rows.data() + std::size_t(y) * std::size_t(width) * channels;
        for (int x = 0; x < width; ++x) {
            const Taps& tap = taps[std::size_t(x)];
            for (int c = 0; c < channels; ++c) {
                double value = 0.0;
                for (std::size_t k = 0; k < tap.weights.size(); ++k)
                    value += tap.weights[k] * line[(std::size_t(tap.first) + k) * channels + std::size_t(c)];
                out[std::size_t(x) * channels + std::size_t(c)] = value;
            }
        }
    }
    return rows;
}

QImage filteredColumns(const std::vector<double>& rows, int width, int from, int height)
{
    QImage result(width, height, QImage::Format_RGBA8888);
    if (result.isNull())
        return {};
    const std::vector<Taps> taps = tapsFor(from, height);
    const std::size_t stride = std::size_t(width) * channels;
    for (int y = 0; y < height; ++y) {
        const Taps& tap = taps[std::size_t(y)];
        uchar* line = result.scanLine(y);
        // Element i is the same column and channel in each row, so stepping by the stride moves
        // straight down.
        for (std::size_t i = 0; i < stride; ++i) {
            double value = 0.0;
            for (std::size_t k = 0; k < tap.weights.size(); ++k)
                value += tap.weights[k] * rows[(std::size_t(tap.first) + k) * stride + i];
            // Some Lanczos weights are negative, so sums can overshoot near sharp edges;
            // unclamped, -3 would wrap to 253.
            line[i] = uchar(std::clamp(std::lround(value), 0L, 255L));
        }
    }
    return result;
}

} // namespace

QImage lanczosResize(const QImage& picture, int width, int height)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGBA8888);
    // A null picture stays null through the conversion. Past this check each size is at least 1,
    // as the divisions and clamps in tapsFor need.
    if (source.isNull() || width <= 0 || height <= 0)
        return {};
    return filteredColumns(filteredRows(source, width), width, source.height(), height);
}

} // namespace tavrin::keypad
