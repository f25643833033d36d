/*
 * Builds the texts and lists the help shows, from the feature library and the set of discovered
 * feature ids. The functions keep no state between calls, so the same library and set give the
 * same result. discoveryLine goes by undiscovered, so its wording fits the list.
 */
#include "PelorKit/PelorHelpText.h"

#include "PelorKit/PelorText.h"
#include "PelorKit/PelorVersion.h"
#include "common/Text.h"

#include <algorithm>
#include <array>

namespace tavrin::PelorHelpText {

QString placeholder()
{
    return QStringLiteral("How do I…? For example: disk full, limit, server still running");
}

QString question(const QString& typed)
{
    return text::trimmedOf(typed, u" \t");
}

std::vector<Feature> undiscovered(const PelorLibrary& library, const QSet<QString>& discovered)
{
    std::vector<Feature> out;
    std::copy_if(library.features().begin(), library.features().end(), std::back_inserter(out),
                 [&discovered](const Feature& feature) { return !discovered.contains(feature.id); });
    // New features come first, then names in order. The sort is stable, so features that compare
    // equal keep the library's order.
    std::stable_sort(out.begin(), out.end(), [&library](const Feature& a, const Feature& b) {
        const bool aNew = library.isNew(a);
        if (aNew != library.isNew(b))
            return aNew;
        return PelorText::nameLess(a.name, b.name);
    });
    return out;
}

QString discoveryLine(const PelorLibrary& library, const QSet<QString>& discovered)
{
    if (!undiscovered(library, discovered).empty())
        return QStringLiteral("Ask in your own words. Not discovered yet:");
    return QStringLiteral("You know all ") + QString::number(library.features().size())
        + QStringLiteral(" features. Ask in your own words anyway.");
}

QString noMatchLine(const PelorLibrary& library)
{
    return library.registerDocument().app.name + QStringLiteral(" knows nothing about that yet. Try other words.");
}

// Counts the library's features, not the set, so ids the library does not know cannot push the
// number above the total.
qsizetype discoveredCount(const PelorLibrary& library, const QSet<QString>& discovered)
{
    return std::count_if(library.features().begin(), library.features().end(),
                         [&discovered](const Feature& feature) { return discovered.contains(feature.id); });
}

QString chartHeader(qsizetype found, qsizetype total)
{
    return QString::number(found) + QStringLiteral(" of ") + QString::number(total)
        + QStringLiteral(" features discovered");
}

QString chipTooltip(const Feature& feature, bool found)
{
    return found ? feature.benefit : QStringLiteral("Not discovered yet: ") + feature.benefit;
}

// "2031-03-07" becomes "Mar 7, 2031": whole numbers drop the leading zero, and the year is taken
// over as text. Input without three parts, with a day or month that is no number, or with a month
// outside 1 to 12 comes back unchanged.
QString displayDate(const QString& date)
{
    static const std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QStringList pieces = date.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return date;
    const auto day = PelorVersion::wholeNumber(pieces.at(2));
    const auto month = PelorVersion::wholeNumber(pieces.at(1));
    if (!day || !month || *month < 1 || *month > 12)
        return date;
    return QString::fromLatin1(months[size_t(*month - 1)]) + QLatin1Char(' ') + QString::number(*day)
        + QStringLiteral(", ") + pieces.at(0);
}

// Both conditions matter: an entry of another kind can still name a feature the library does not
// have, and then there is nothing to show.
bool offersShowMe(const PelorLibrary& library, const PelorRelease::Entry& entry)
{
    return entry.kind != QLatin1String("removed") && library.feature(entry.feature).has_value();
}

} // namespace tavrin::PelorHelpText
