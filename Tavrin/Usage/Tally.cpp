/*
 * Does the arithmetic, JSON reading and ordering of token counters. Reading is all or nothing,
 * while the ordering goes by counted() and so leaves cache reads out.
 */
#include "Tavrin/Usage/Tally.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace tavrin::ClaudeUsage {

namespace {

std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // JSON numbers are tested as doubles: 3.0 passes as 3, 3.5 is refused.
    if (number != std::trunc(number))
        return std::nullopt;
    return value.toInteger();
}

} // namespace

Tally& Tally::operator+=(const Tally& other)
{
    input += other.input;
    output += other.output;
    cacheWrite += other.cacheWrite;
    cacheRead += other.cacheRead;
    return *this;
}

Tally& Tally::operator-=(const Tally& other)
{
    // Nothing is clamped at zero: taking 5 from 3 leaves -2.
    input -= other.input;
    output -= other.output;
    cacheWrite -= other.cacheWrite;
    cacheRead -= other.cacheRead;
    return *this;
}

std::optional<Tally> Tally::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto input = wholeNumber(object.value(QStringLiteral("input")));
    const auto output = wholeNumber(object.value(QStringLiteral("output")));
    const auto cacheWrite = wholeNumber(object.value(QStringLiteral("cacheWrite")));
    const auto cacheRead = wholeNumber(object.value(QStringLiteral("cacheRead")));
    // Tests presence, not value, so a stored 0 is accepted.
    if (!input || !output || !cacheWrite || !cacheRead)
        return std::nullopt;
    return Tally{*input, *output, *cacheWrite, *cacheRead};
}

void sortByCounted(std::vector<NamedTally>& list)
{
    // The comparison must stay strict, as std::sort requires; counters 10, 5, 5 (sum 20) come
    // before 10, 5, 0 with 1000 cache reads (sum 15).
    std::sort(list.begin(), list.end(),
              [](const NamedTally& a, const NamedTally& b) { return a.tally.counted() > b.tally.counted(); });
}

} // namespace tavrin::ClaudeUsage
