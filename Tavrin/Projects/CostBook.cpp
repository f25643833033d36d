/*
 * Decodes, changes and encodes a two-level map of amounts. One field table drives reading, writing
 * and the test for known member names, so the three cannot disagree about the format. Changes made
 * by set() and rekeyOlderDetails() stay in memory, and the caller has to write fileBytes() out to
 * keep them.
 */
#include "Tavrin/Projects/CostBook.h"

#include "common/JsonFields.h"
#include "common/Locations.h"

namespace tavrin {

namespace {

// A new member of CostBook has to be listed here as well, otherwise it is neither read nor
// written.
constexpr auto costBookFields = json::fields<CostBook>(json::field(u"amounts", &CostBook::amounts));

} // namespace

CostBook CostBook::fromJson(const QJsonValue& value)
{
    return costBookFields.read(value);
}

bool CostBook::ownsMember(const QString& member)
{
    return costBookFields.names(member);
}

QJsonObject CostBook::toJson() const
{
    return costBookFields.write(*this);
}

std::optional<CostBook> CostBook::fromBytes(const QByteArray& bytes)
{
    // Only a DecodeError becomes an absent result; any other exception passes on to the caller.
    try {
        return fromJson(json::parseValue(bytes));
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

QByteArray CostBook::fileBytes() const
{
    return json::compact(toJson());
}

QString CostBook::defaultPath()
{
    // Earlier versions wrote the name without its dot.
    return locations::supportFileMovedFrom(QStringLiteral("costs"), QStringLiteral(".json"), QStringLiteral("json"));
}

QString CostBook::stableKey(const QString& key)
{
    // The first dot alone separates provider and detail; later ones stay part of the detail. A key
    // without a dot is returned as it is.
    const qsizetype dot = key.indexOf(QStringLiteral("·"));
    if (dot < 0)
        return key;
    const QString provider = key.left(dot);
    const QString rest = key.mid(dot + 1);
    static const QStringList prefixes{QStringLiteral("Projekt "), QStringLiteral("Worker/Pages "),
                                      QStringLiteral("Site "), QStringLiteral("App "), QStringLiteral("EAS-Projekt ")};
    for (const QString& prefix : prefixes) {
        if (!rest.startsWith(prefix))
            continue;
        QString trimmed = rest.mid(prefix.size());
        // These are the German opening and closing quotes: Vercel·Projekt „shop“ loses its prefix,
        // then both quotes, and becomes Vercel·shop.
        const auto isQuote = [](QChar c) { return c == QChar(0x201E) || c == QChar(0x201C); };
        while (!trimmed.isEmpty() && isQuote(trimmed.front()))
            trimmed.remove(0, 1);
        while (!trimmed.isEmpty() && isQuote(trimmed.back()))
            trimmed.chop(1);
        return provider + QStringLiteral("·") + trimmed;
    }
    return key;
}

void CostBook::set(std::optional<double> amount, const QString& path, const QString& item)
{
    // This is a copy, empty for an unknown project, so the result has to be put back into the book
    // below.
    CostRadar::Amounts items = amounts.value(path);
    if (amount)
        items.insert(item, *amount);
    else
        items.remove(item);
    if (items.isEmpty())
        amounts.remove(path);
    else
        amounts.insert(path, items);
}

std::optional<double> CostBook::amount(const QString& path, const QString& item) const
{
    // Looking up with constFind tells a missing amount from a booked 0, which value() would not.
    const auto project = amounts.constFind(path);
    if (project == amounts.constEnd())
        return std::nullopt;
    const auto found = project->constFind(item);
    if (found == project->constEnd())
        return std::nullopt;
    return *found;
}

bool CostBook::rekeyOlderDetails()
{
    bool changed = false;
    for (auto project = amounts.begin(); project != amounts.end(); ++project) {
        CostRadar::Amounts fresh;
        // Current keys go in first so that the second pass cannot overwrite them. With Vercel·shop
        // at 10 and Vercel·Projekt shop at 5, the project ends with Vercel·shop at 10.
        for (auto entry = project->begin(); entry != project->end(); ++entry) {
            if (stableKey(entry.key()) == entry.key())
                fresh.insert(entry.key(), *entry);
        }
        for (auto entry = project->begin(); entry != project->end(); ++entry) {
            const QString stable = stableKey(entry.key());
            if (stable == entry.key())
                continue;
            // Set even when the older amount gives way, because the older key disappears and the
            // caller must save that too.
            changed = true;
            if (!fresh.contains(stable))
                fresh.insert(stable, *entry);
        }
        *project = fresh;
    }
    return changed;
}

} // namespace tavrin
