/*
 * Turns each line of text into an offer or drops it whole: offerOf() checks the fields before it
 * builds anything, and parse() keeps the order of the lines that passed.
 */
#include "Tavrin/DevSpace/OfferSeed.h"

namespace tavrin::OfferSeed {

namespace {

const QStringList areas{QStringLiteral("unsichtbar"), QStringLiteral("projekte"),  QStringLiteral("werkzeuge"),
                        QStringLiteral("agenten"),    QStringLiteral("modelle"),   QStringLiteral("geschuetzt"),
                        QStringLiteral("system"),     QStringLiteral("programme"), QStringLiteral("sonstiges")};

std::optional<DiskOffer> offerOf(const QString& line)
{
    // Empty fields are kept by the split, so an empty reason still counts towards the eight.
    const QStringList fields = line.split(u'\t');
    if (fields.size() != 8)
        return std::nullopt;
    const std::optional<DiskOffer::Kind> kind = DiskOffer::kindFromString(fields[0]);
    bool tierRead = false;
    const int tier = fields[1].toInt(&tierRead);
    bool bytesRead = false;
    const qint64 bytes = fields[3].toLongLong(&bytesRead);
    // Qt's number parsing ignores surrounding spaces, so " 1" would be read as 1; comparing with
    // the trimmed text refuses it. The range check comes before the cast to Tier.
    if (!kind || !tierRead || tier < 0 || tier > 2 || fields[1].trimmed() != fields[1] || !areas.contains(fields[2])
        || !bytesRead || fields[3].trimmed() != fields[3])
        return std::nullopt;
    DiskOffer offer = DiskOffer::made(*kind, fields[5], fields[6], fields[7], bytes, DevSpace::Tier(tier), fields[2]);
    if (!fields[4].isEmpty())
        offer.blocked = fields[4];
    return offer;
}

} // namespace

std::vector<DiskOffer> parse(const QString& text)
{
    std::vector<DiskOffer> offers;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        if (std::optional<DiskOffer> offer = offerOf(line))
            offers.push_back(std::move(*offer));
    return offers;
}

} // namespace tavrin::OfferSeed
