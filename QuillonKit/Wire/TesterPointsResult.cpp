/*
 * Decodes the points under snake case keys; only the total is required, so a tester without a rank
 * still decodes.
 */
#include "QuillonKit/Wire/TesterPointsResult.h"

#include "common/Json.h"

namespace tavrin::quillon {

TesterPointsResult TesterPointsResult::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<qint64>(QStringLiteral("total_points")), reader.optional<qint64>(QStringLiteral("rank")),
            reader.optional<qint64>(QStringLiteral("total_ranked_testers")),
            reader.optional<double>(QStringLiteral("percentile"))};
}

} // namespace tavrin::quillon
