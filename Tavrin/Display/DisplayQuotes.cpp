/*
 * Picks a quote from a fixed table by the clock alone: indexAt turns the moment into a position
 * and current looks that up in the table from all. Nothing else is remembered between calls, so
 * equal moments give the same quote.
 */
#include "Tavrin/Display/DisplayQuotes.h"

#include <cmath>

namespace tavrin::DisplayQuotes {

const std::array<Quote, 13>& all()
{
    // Built on the first call and kept until the program ends, so references to its quotes stay
    // valid. The length 13 also stands in the return type and in indexAt; change them together, or
    // quotes are never reached or the index leaves the table.
    static const std::array<Quote, 13> quotes = {{
        {QStringLiteral("Focusing is about saying no."), QStringLiteral("Steve Jobs")},
        {QStringLiteral("Perfection is achieved, not when there is nothing more to add, but when there is nothing "
                        "left to take away."),
         QStringLiteral("Antoine de Saint-Exupéry")},
        {QStringLiteral("The art of being wise is the art of knowing what to overlook."),
         QStringLiteral("William James")},
        {QStringLiteral("It is not that we have a short time to live, but that we waste a lot of it."),
         QStringLiteral("Seneca")},
        {QStringLiteral("Well done is better than well said."), QStringLiteral("Benjamin Franklin")},
        {QStringLiteral("Lost time is never found again."), QStringLiteral("Benjamin Franklin")},
        {QStringLiteral("Nothing is particularly hard if you divide it into small jobs."),
         QStringLiteral("Henry Ford")},
        {QStringLiteral("The best way out is always through."), QStringLiteral("Robert Frost")},
        {QStringLiteral("Begin at the beginning, and go on till you come to the end: then stop."),
         QStringLiteral("Lewis Carroll")},
        {QStringLiteral("Real artists ship."), QStringLiteral("Steve Jobs")},
        {QStringLiteral("Genius is one per cent inspiration and ninety-nine per cent perspiration."),
         QStringLiteral("Thomas Edison")},
        {QStringLiteral("If you chase two rabbits, you will not catch either one."), QStringLiteral("Proverb")},
        {QStringLiteral("Little by little, one travels far."), QStringLiteral("Proverb")},
    }};
    return quotes;
}

int indexAt(const QDateTime& now)
{
    // Whole quarter hours since 1970, counted down (floor) so that the moments just before the
    // epoch continue the cycle backwards instead of leaving the table.
    const double quarters = std::floor(double(now.toMSecsSinceEpoch()) / 900000.0);
    // fmod keeps the sign of its first operand: quarter 14 gives 1, but quarter -1 gives -1, which
    // the next line lifts to 12. Quarter -13 gives minus zero, which is not below 0 and becomes
    // index 0.
    const double index = std::fmod(quarters, 13.0);
    return int(index < 0 ? index + 13.0 : index);
}

const Quote& current(const QDateTime& now)
{
    // operator[] checks no bounds; this relies on indexAt staying within 0 to 12.
    return all()[std::size_t(indexAt(now))];
}

} // namespace tavrin::DisplayQuotes
