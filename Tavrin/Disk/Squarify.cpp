#include "Tavrin/Disk/Squarify.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace tavrin::squarify {
namespace {

class Layout final {
public:
    Layout(const std::vector<double>& weights, const QRectF& rect, double scale)
        : m_weights(weights), m_free(rect), m_scale(scale), m_result(weights.size())
    {
    }

    double worst(const std::vector<std::size_t>& row, double side) const
    {
        if (row.empty())
            return std::numeric_limits<double>::infinity();
        double sum = 0;
        double largest = 0;
        double smallest = std::numeric_limits<double>::infinity();
        for (const std::size_t i : row) {
            const double area = m_weights[i] * m_scale;
            sum += area;
            largest = std::max(largest, area);
            smallest = std::min(smallest, area);
        }
        if (sum <= 0 || smallest <= 0)
            return std::numeric_limits<double>::infinity();
        return std::max(side * side * largest / (sum * sum), sum * sum / (side * side * smallest));
    }

    void place(const std::vector<std::size_t>& row)
    {
        double sum = 0;
        for (const std::size_t i : row)
            sum += m_weights[i] * m_scale;
        if (m_free.width() >= m_free.height()) {
            const double thickness = sum / m_free.height();
            double y = m_free.top();
            for (const std::size_t i : row) {
                const double height = m_weights[i] * m_scale / thickness;
                m_result[i] = QRectF(m_free.left(), y, thickness, height);
                y += height;
            }
            m_free = QRectF(m_free.left() + thickness, m_free.top(), std::max(0.0, m_free.width() - thickness),
                            m_free.height());
        } else {
            const double thickness = sum / m_free.width();
            double x = m_free.left();
            for (const std::size_t i : row) {
                const double width = m_weights[i] * m_scale / thickness;
                m_result[i] = QRectF(x, m_free.top(), width, thickness);
                x += width;
            }
            m_free = QRectF(m_free.left(), m_free.top() + thickness, m_free.width(),
                            std::max(0.0, m_free.height() - thickness));
        }
    }

    double side() const { return m_free.height() < m_free.width() ? m_free.height() : m_free.width(); }
    std::vector<QRectF> result() const { return m_result; }

private:
    const std::vector<double>& m_weights;
    QRectF m_free;
    double m_scale;
    std::vector<QRectF> m_result;
};

} // namespace

std::vector<QRectF> layout(const std::vector<double>& weights, const QRectF& rect)
{
    if (weights.empty())
        return {};
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    if (!(total > 0) || !(rect.width() > 0) || !(rect.height() > 0))
        return std::vector<QRectF>(weights.size());
    std::vector<std::size_t> order(weights.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&weights](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
    Layout state(weights, rect, rect.width() * rect.height() / total);
    std::vector<std::size_t> row;
    for (const std::size_t i : order) {
        const double side = state.side();
        if (row.empty()) {
            row.push_back(i);
            continue;
        }
        std::vector<std::size_t> grown = row;
        grown.push_back(i);
        if (state.worst(grown, side) > state.worst(row, side)) {
            state.place(row);
            row = {i};
        } else {
            row = std::move(grown);
        }
    }
    if (!row.empty())
        state.place(row);
    return state.result();
}

} // namespace tavrin::squarify
