/*
 * Formats an item and its amount for an editable line and parses typed text back, with
 * amountText() and parse() sharing one fixed locale so that a shown amount can be committed again
 * whatever the system's language.
 */
#include "Tavrin/Projects/CostLineTexts.h"

#include "Tavrin/Projects/CostRadar.h"

#include <QLocale>

namespace tavrin::CostLineTexts {

namespace {

QLocale usLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

QString label(const CostItem& item)
{
    return item.provider + QStringLiteral(": ") + item.detail;
}

QString placeholder(const CostItem& item)
{
    // The 1 matches what CostRadar::sum() adds for an unbooked domain; the two have to change
    // together.
    return item.kind == CostItem::Kind::Domain ? QStringLiteral("≈ ") + CostRadar::euro(1) : QStringLiteral("?");
}

QString amountText(std::optional<double> amount)
{
    if (!amount)
        return {};
    QString text = usLocale().toString(*amount, 'f', 2);
    // 0 to 2 fraction digits: "12.50" reads "12.5", "12.00" reads "12".
    while (text.endsWith(QLatin1Char('0')) && text.contains(QLatin1Char('.')))
        text.chop(1);
    // The loop stops at the point, so zeros before it survive: "100.00" shrinks to "100." and
    // loses the point here.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

std::optional<TypedAmount> parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return TypedAmount{};
    bool ok = false;
    const double value = usLocale().toDouble(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    return TypedAmount{value};
}

bool offersFree(std::optional<double> amount)
{
    return !amount || *amount != 0;
}

std::optional<QUrl> pageUrl(const CostItem& item)
{
    if (!item.link)
        return std::nullopt;
    // Text such as "example.com/x" is a valid relative URL, so validity alone is not enough and a
    // scheme is required too.
    const QUrl url(*item.link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace tavrin::CostLineTexts
