/*
 * Turns a loop and its rounds into the texts, symbols and address that the section displays. The
 * functions are independent and keep no state; a missing value becomes an absent optional or a
 * dash, so callers need no checks of their own before asking.
 */
#include "Tavrin/Projects/RorarodorTexts.h"

#include "portfolio-library/RorarodorDate.h"

namespace tavrin::RorarodorTexts {

std::optional<QUrl> landingUrl(const Rorarodor& loop)
{
    if (!loop.landingUrl)
        return std::nullopt;
    // Strict parsing rejects malformed addresses that Qt would otherwise try to repair.
    const QUrl url(*loop.landingUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

std::optional<QString> ideaText(const Rorarodor& loop)
{
    if (!loop.ideaId)
        return std::nullopt;
    return QStringLiteral("MIREVO ") + *loop.ideaId;
}

QString axisCaption(RorarodorAxis axis)
{
    return rorarodorAxis::label(axis).replace(QLatin1Char(' '), QLatin1Char('\n'));
}

SourceCell sourceCell(const RorarodorRound::Source& source)
{
    // One comparison drives both the symbol and the emphasis, so the two cannot disagree.
    const bool testers = source == RorarodorRound::Source::quillonkit();
    return {source.label(), testers ? QStringLiteral("person.2.fill") : QStringLiteral("sparkles"), testers};
}

ScoreCell scoreCell(std::optional<qint64> current, std::optional<qint64> before)
{
    // Without a current score there is no arrow, even if the round before had one.
    if (!current)
        return {{}, QStringLiteral("–"), QStringLiteral("no value")};
    ScoreCell cell{{}, QString::number(*current), QString::number(*current) + QStringLiteral(" of 5")};
    // A current 4 after a 3 gives "arrow.up" and "4 of 5, up". An equal or missing earlier score
    // leaves the arrow empty and the text at "4 of 5".
    if (before && *before < *current) {
        cell.arrowSymbol = QStringLiteral("arrow.up");
        cell.accessibleText += QStringLiteral(", up");
    } else if (before && *before > *current) {
        cell.arrowSymbol = QStringLiteral("arrow.down");
        cell.accessibleText += QStringLiteral(", down");
    }
    return cell;
}

QString dateText(const RorarodorRound& round)
{
    return RorarodorDate::day(round.date) + (round.live ? QString() : QStringLiteral(" · preview"));
}

std::optional<QString> latestLine(const Rorarodor& loop)
{
    const std::optional<RorarodorRound> latest = loop.latest();
    if (!latest)
        return std::nullopt;
    // The number comes from the loop, since the round does not supply its own here.
    return QStringLiteral("Round ") + QString::number(loop.number(*latest)) + QStringLiteral(": ") + latest->insight;
}

} // namespace tavrin::RorarodorTexts
