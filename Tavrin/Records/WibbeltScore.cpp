#include "Tavrin/Records/WibbeltScore.h"

#include "common/Json.h"

namespace tavrin {

WibbeltScore WibbeltScore::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    WibbeltScore record;
    record.overallGemScore = r.optional<qint64>(QStringLiteral("overall_gem_score"));
    record.recency = r.optional<qint64>(QStringLiteral("recency"));
    record.progress = r.optional<qint64>(QStringLiteral("progress"));
    record.impact = r.optional<qint64>(QStringLiteral("impact"));
    record.effortToComplete = r.optional<qint64>(QStringLiteral("effort_to_complete"));
    record.aiNote = r.optional<QString>(QStringLiteral("ai_note"));
    record.aiSuggestion = r.optional<QString>(QStringLiteral("ai_suggestion"));
    return record;
}

QJsonObject WibbeltScore::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("overall_gem_score"), overallGemScore)
        .set(QStringLiteral("recency"), recency)
        .set(QStringLiteral("progress"), progress)
        .set(QStringLiteral("impact"), impact)
        .set(QStringLiteral("effort_to_complete"), effortToComplete)
        .set(QStringLiteral("ai_note"), aiNote)
        .set(QStringLiteral("ai_suggestion"), aiSuggestion)
        .object();
}

} // namespace tavrin
