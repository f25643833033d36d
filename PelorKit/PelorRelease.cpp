/*
 * Reads and writes a release log with its entries, and turns an entry's kind into the title shown
 * for it.
 */
#include "PelorKit/PelorRelease.h"

#include "common/Json.h"

#include <array>
#include <utility>

namespace tavrin {

namespace {

QString field(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

QString PelorRelease::Entry::kindTitle() const
{
    static const std::array<std::pair<QLatin1String, QLatin1String>, 4> titles{{
        {QLatin1String("new"), QLatin1String("New")},
        {QLatin1String("improved"), QLatin1String("Improved")},
        {QLatin1String("fixed"), QLatin1String("Fixed")},
        {QLatin1String("removed"), QLatin1String("Removed")},
    }};
    // The comparison is exact, case included: "fixed" gives "Fixed", while "FIXED" or "security"
    // matches no row and is returned as it stands.
    for (const auto& [raw, title] : titles) {
        if (kind == raw)
            return title;
    }
    return kind;
}

PelorRelease::Entry PelorRelease::Entry::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    // Filled by position: feature, kind and text are all QString, so a changed order would compile
    // and mix them up.
    return {r.required<QString>(field("feature")), r.required<QString>(field("kind")),
            r.required<QString>(field("text"))};
}

QJsonObject PelorRelease::Entry::toJson() const
{
    return json::ObjectWriter()
        .set(field("feature"), feature)
        .set(field("kind"), kind)
        .set(field("text"), text)
        .object();
}

PelorRelease PelorRelease::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    // Version and date may be any text here; PelorLibrary later orders the logs by the version
    // alone.
    return {r.required<QString>(field("version")), r.required<QString>(field("date")),
            r.required<std::vector<Entry>>(field("entries"))};
}

QJsonObject PelorRelease::toJson() const
{
    return json::ObjectWriter()
        .set(field("version"), version)
        .set(field("date"), date)
        .set(field("entries"), entries)
        .object();
}

} // namespace tavrin
