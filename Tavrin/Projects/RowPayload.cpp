/*
 * Writes ids and verdicts as control texts and reads them back, giving nothing for a text that
 * does not fit.
 */
#include "Tavrin/Projects/RowPayload.h"

#include "common/EnumText.h"

namespace tavrin::RowPayload {

QString ofId(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString ofVerdict(const QUuid& id, PortfolioDecision::Verdict verdict)
{
    return ofId(id) + u'|' + enumToString(verdict);
}

std::optional<QUuid> id(const QString& payload)
{
    const QUuid parsed = QUuid::fromString(payload);
    // fromString() answers a failure with the null UUID, so an all-zero id reads as absent too.
    if (parsed.isNull())
        return std::nullopt;
    return parsed;
}

std::optional<std::pair<QUuid, PortfolioDecision::Verdict>> verdict(const QString& payload)
{
    // Empty pieces go before the count: "ID|" leaves one and is refused.
    const QStringList pieces = payload.split(u'|', Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    const auto parsedId = id(pieces[0]);
    const auto parsedVerdict = enumFromString<PortfolioDecision::Verdict>(pieces[1]);
    if (!parsedId || !parsedVerdict)
        return std::nullopt;
    return std::pair{*parsedId, *parsedVerdict};
}

} // namespace tavrin::RowPayload
