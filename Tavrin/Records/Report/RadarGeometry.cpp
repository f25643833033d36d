/*
 * Computes the radar's spoke selection, size, points and spoken text as free functions without
 * shared state. The number of dimensions that ordered returns is the spoke count that drawable and
 * point work with.
 */
#include "Tavrin/Records/Report/RadarGeometry.h"

#include <QtMath>

namespace tavrin::RadarGeometry {

QStringList maturityOrder()
{
    return {QStringLiteral("funktion"), QStringLiteral("code"),   QStringLiteral("tests"),
            QStringLiteral("doku"),     QStringLiteral("design"), QStringLiteral("release")};
}

std::vector<DimensionScore> ordered(const std::vector<DimensionScore>& dimensions,
                                    const std::optional<QStringList>& order)
{
    std::vector<DimensionScore> result;
    // Only an absent order falls back to the maturity order; an order that is present but empty
    // gives an empty result.
    for (const QString& key : order.value_or(maturityOrder())) {
        const auto found = std::find_if(dimensions.begin(), dimensions.end(),
                                        [&key](const DimensionScore& dimension) { return dimension.key == key; });
        if (found != dimensions.end())
            result.push_back(*found);
    }
    return result;
}

bool drawable(qsizetype spokes)
{
    return spokes >= 3;
}

double radius(const QSizeF& area, double textScale)
{
    // An area of 200 by 100 gives 32 at text scale 1 and 16 at scale 2. The scale must not be
    // zero, since it divides.
    return std::min(area.width(), area.height()) * 0.5 * 0.64 / textScale;
}

QPointF point(const QPointF& centre, double radius, qsizetype index, qsizetype spokes, double fraction)
{
    // Angle 0 points right, so 90 degrees are taken off to start at the top: with four spokes,
    // index 1 gives 90 - 90 = 0, the right-hand side. spokes must not be zero.
    const double angle = qDegreesToRadians(360.0 / double(spokes) * double(index) - 90.0);
    return centre + QPointF(std::cos(angle), std::sin(angle)) * fraction * radius;
}

QString accessibilityLabel(const std::vector<DimensionScore>& ordered)
{
    QStringList entries;
    for (const DimensionScore& dimension : ordered)
        entries << dimension.label + u' ' + QString::number(dimension.value) + QStringLiteral(" of 100");
    return QStringLiteral("Maturity radar: ") + entries.join(QStringLiteral(", "));
}

} // namespace tavrin::RadarGeometry
