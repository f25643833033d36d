#include "Tavrin/Brain/BrainLayout.h"

#include "common/Concurrently.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace tavrin::BrainLayout {

namespace {

constexpr size_t rowsPerJob = 32;

// The push every other node gives node i: δ / r × (s² / r) = δ × s² / r². Two nodes closer
// than 0.01 count as 0.01 apart along x, the one first in the list pushed towards larger x.
void repelRow(size_t i, const std::vector<double>& x, const std::vector<double>& y, double s2, double& outX,
              double& outY)
{
    const size_t n = x.size();
    const double xi = x[i];
    const double yi = y[i];
    double sumX = 0;
    double sumY = 0;
    for (size_t j = 0; j < n; ++j) {
        if (j == i)
            continue;
        double ddx = xi - x[j];
        double ddy = yi - y[j];
        double r2 = ddx * ddx + ddy * ddy;
        if (r2 < 0.0001) {
            ddx = i < j ? 0.01 : -0.01;
            ddy = 0;
            r2 = 0.0001;
        }
        const double f = s2 / r2;
        sumX += ddx * f;
        sumY += ddy * f;
    }
    outX = sumX;
    outY = sumY;
}

// The rows worked out side by side, so that the processor does several at once (each row still
// sums its pushes in the order of j, as repelRow does, so the result is the same to the bit).
constexpr size_t lanes = 4;

void repelLanes(size_t first, const std::vector<double>& x, const std::vector<double>& y, double s2,
                std::vector<double>& dx, std::vector<double>& dy)
{
    const size_t n = x.size();
    double xi[lanes];
    double yi[lanes];
    double sumX[lanes] = {};
    double sumY[lanes] = {};
    for (size_t k = 0; k < lanes; ++k) {
        xi[k] = x[first + k];
        yi[k] = y[first + k];
    }
    for (size_t j = 0; j < n; ++j) {
        const double xj = x[j];
        const double yj = y[j];
        for (size_t k = 0; k < lanes; ++k) {
            const size_t i = first + k;
            double ddx = xi[k] - xj;
            double ddy = yi[k] - yj;
            double r2 = ddx * ddx + ddy * ddy;
            const bool near = r2 < 0.0001;
            ddx = near ? (i < j ? 0.01 : -0.01) : ddx;
            ddy = near ? 0.0 : ddy;
            r2 = near ? 0.0001 : r2;
            const double f = s2 / r2;
            // A node does not push itself: adding zero leaves the sum as it is.
            sumX[k] += i == j ? 0.0 : ddx * f;
            sumY[k] += i == j ? 0.0 : ddy * f;
        }
    }
    for (size_t k = 0; k < lanes; ++k) {
        dx[first + k] = sumX[k];
        dy[first + k] = sumY[k];
    }
}

// Each node's displacement starts as the sum of its pushes. The rows are shared out over the
// I/O pool, no wider than the cores since the work is pure arithmetic; each row is summed in the
// same order on any thread, so the result never varies.
void repel(const std::vector<double>& x, const std::vector<double>& y, double s2, std::vector<double>& dx,
           std::vector<double>& dy)
{
    std::vector<std::function<void()>> jobs;
    jobs.reserve(x.size() / rowsPerJob + 1);
    for (size_t start = 0; start < x.size(); start += rowsPerJob) {
        jobs.emplace_back([&, start] {
            const size_t end = std::min(start + rowsPerJob, x.size());
            size_t i = start;
            for (; i + lanes <= end; i += lanes)
                repelLanes(i, x, y, s2, dx, dy);
            for (; i < end; ++i)
                repelRow(i, x, y, s2, dx[i], dy[i]);
        });
    }
    runConcurrently(std::move(jobs), size_t(std::max(1, QThread::idealThreadCount())));
}

} // namespace

QPointF seed(const QString& id, const QSizeF& size)
{
    quint64 h = 1469598103934665603ULL;
    for (const char byte : id.toUtf8()) {
        h ^= quint64(quint8(byte));
        h *= 1099511628211ULL;
    }
    return {size.width() * (double(h % 10000) / 10000.0), size.height() * (double((h / 10000) % 10000) / 10000.0)};
}

QHash<QString, QPointF> compute(const BrainGraph& graph, const QSizeF& size, int iterations)
{
    QHash<QString, QPointF> result;
    if (graph.nodes.empty())
        return result;
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < qsizetype(graph.nodes.size()); ++i) {
        if (!index.contains(graph.nodes[size_t(i)].id))
            index.insert(graph.nodes[size_t(i)].id, i);
    }
    const size_t n = graph.nodes.size();
    std::vector<double> x(n), y(n), dx(n), dy(n);
    for (size_t i = 0; i < n; ++i) {
        const QPointF start = seed(graph.nodes[i].id, size);
        x[i] = start.x();
        y[i] = start.y();
    }
    std::vector<std::pair<size_t, size_t>> springs;
    for (const BrainGraph::Edge& edge : graph.edges) {
        if (index.contains(edge.a) && index.contains(edge.b))
            springs.emplace_back(size_t(index.value(edge.a)), size_t(index.value(edge.b)));
    }
    const double s = std::sqrt(size.width() * size.height() / double(n)) * 0.6;
    double t = size.width() / 10;
    const double cx = size.width() * 0.5;
    const double cy = size.height() * 0.5;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        repel(x, y, s * s, dx, dy);
        for (const auto& [i, j] : springs) {
            const double ddx = x[i] - x[j];
            const double ddy = y[i] - y[j];
            const double r = std::max(std::sqrt(ddx * ddx + ddy * ddy), 0.01);
            // δ / r × (r² / s) = δ × r / s
            const double f = r / s;
            dx[i] -= ddx * f;
            dy[i] -= ddy * f;
            dx[j] += ddx * f;
            dy[j] += ddy * f;
        }
        for (size_t i = 0; i < n; ++i) {
            dx[i] += s * ((cx - x[i]) * 0.02) / 10;
            dy[i] += s * ((cy - y[i]) * 0.02) / 10;
            const double length = std::max(std::sqrt(dx[i] * dx[i] + dy[i] * dy[i]), 0.01);
            const double step = std::min(t, length) / length;
            x[i] += dx[i] * step;
            y[i] += dy[i] * step;
        }
        t *= 0.985;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!result.contains(graph.nodes[i].id))
            result.insert(graph.nodes[i].id, QPointF(x[i], y[i]));
    }
    return result;
}

} // namespace tavrin::BrainLayout
