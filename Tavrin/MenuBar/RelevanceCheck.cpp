/*
 * Decides from the ages of the last verdict and the last scoring whether a new AI check is due,
 * and turns the reply into a status with a reason. An unreadable check date counts as no recent
 * verdict, an unknown status word as aging, and a reply that doesn't decode gives no verdict.
 */
#include "Tavrin/MenuBar/RelevanceCheck.h"

#include "Tavrin/AI/JSONRepair.h"
#include "common/Dates.h"
#include "common/Json.h"

#include <QRegularExpression>

namespace tavrin::relevanceCheck {

namespace {

constexpr qint64 recentVerdictSeconds = 2'592'000; // 30 days
constexpr qint64 oldScoringSeconds = 7'776'000; // 90 days

// The answer record as the model sends it.
struct Answer {
    QString status;
    std::optional<QString> reason;

    static Answer fromJson(const QJsonValue& value)
    {
        const json::ObjectReader reader(value);
        return {reader.required<QString>(QStringLiteral("status")), reader.optional<QString>(QStringLiteral("reason"))};
    }
};

} // namespace

std::optional<QDateTime> parseInternetDateTime(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:?\d{2})$)"));
    // The pattern fixes the shape first, so a bare date or a time without a zone never reaches the
    // ISO parser.
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return dates::parseIso8601(text);
}

bool needsRelevanceCheck(const std::optional<RelevanceVerdict>& verdict, const std::optional<QDateTime>& scoringAt,
                         const QDateTime& now)
{
    if (verdict) {
        // Exactly 30 days is no longer recent, since the comparison is strict. A check date later
        // than now gives a negative age and counts as recent.
        if (const auto checkedAt = parseInternetDateTime(verdict->checkedAt);
            checkedAt && checkedAt->secsTo(now) < recentVerdictSeconds)
            return false;
    }
    if (!scoringAt)
        return false;
    // Strict as well: exactly 90 days gives false, 91 days (7,862,400 s) gives true.
    return scoringAt->secsTo(now) > oldScoringSeconds;
}

RelevanceVerdict::Status mapRelevanceStatus(const QString& word)
{
    const QString folded = word.trimmed().toLower();
    if (folded == QLatin1String("current"))
        return RelevanceVerdict::Status::Current;
    if (folded == QLatin1String("obsolete"))
        return RelevanceVerdict::Status::Obsolete;
    return RelevanceVerdict::Status::Aging;
}

std::optional<ParsedVerdict> parseRelevanceVerdict(const QString& answer)
{
    const auto decoded = JSONRepair::decode<Answer>(answer);
    if (!decoded)
        return std::nullopt;
    return ParsedVerdict{mapRelevanceStatus(decoded->status), decoded->reason.value_or(QString()).trimmed()};
}

} // namespace tavrin::relevanceCheck
