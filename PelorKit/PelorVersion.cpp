/*
 * Splits versions at their dots into 64-bit numbers and compares them from the left, the first
 * difference deciding. Pieces go through wholeNumber, whose refusals, overflow included, count as
 * 0 here but stay visible to its direct callers.
 */
#include "PelorKit/PelorVersion.h"

#include <QStringList>

#include <limits>
#include <vector>

namespace tavrin::PelorVersion {

namespace {

// Empty pieces are skipped rather than counted as 0, so "1..2" gives 1 and 2.
std::vector<qint64> numbers(const QString& version)
{
    std::vector<qint64> out;
    for (const QString& piece : version.split(QLatin1Char('.'), Qt::SkipEmptyParts))
        out.push_back(wholeNumber(piece).value_or(0));
    return out;
}

} // namespace

std::optional<qint64> wholeNumber(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Gathered as a negative number, whose range reaches one further than the positive one.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - '0';
        // Tests before multiplying, as signed overflow is undefined. At -922337203685477580 a next
        // digit 8 gives exactly the lowest value, while 9 makes the bound -922337203685477579 and
        // is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The lowest value has no positive counterpart, so 9223372036854775808 is refused without a
    // minus sign and accepted with one.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::strong_ordering compare(const QString& first, const QString& second)
{
    const std::vector<qint64> a = numbers(first);
    const std::vector<qint64> b = numbers(second);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        // The shorter version is filled up with zeros, which makes "2.0" equal to "2.0.0".
        const qint64 left = i < a.size() ? a[i] : 0;
        const qint64 right = i < b.size() ? b[i] : 0;
        if (left != right)
            return left <=> right;
    }
    return std::strong_ordering::equal;
}

} // namespace tavrin::PelorVersion
